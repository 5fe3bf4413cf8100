#pragma once
// One writer for many requests: submit() queues a request's work and waits;
// the writer thread takes every job waiting at that moment, runs them all
// in one transaction (runBatch) and commits once; a syncer thread then
// makes what was committed durable (sync, once for every batch committed
// meanwhile) and only then lets each submitter go on. So a disk sync is
// shared by every request that waited for it, the next batch is written
// while the last one syncs, and no request hears "done" before its writes
// are on disk.
#include "server/Storage.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace roadside::server {

class GroupCommit {
  public:
    struct Job {
        const Work* work = nullptr;
        std::exception_ptr error; // set by runBatch when this job's work failed
        // Its own wake-up: finishing a batch wakes only its submitters, not
        // every thread waiting on some batch.
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
    };
    // Runs the jobs in one transaction and commits it; a job whose work
    // throws gets its error and none of its writes. When runBatch itself
    // throws (the commit failed), every job of the batch gets that error.
    using BatchRunner = std::function<void(std::vector<Job*>& batch)>;
    // Makes every commit so far durable; throws when it cannot (the jobs
    // waiting on it get that error).
    using Syncer = std::function<void()>;

    // Observes each committed batch's size (for metrics); may be empty.
    using BatchObserver = std::function<void(std::size_t size)>;

    GroupCommit(BatchRunner runBatch, Syncer sync);
    ~GroupCommit(); // finishes the jobs queued, then stops both threads
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    // Returns once `work` is committed and synced; rethrows what it threw.
    void submit(const Work& work);

    void observe(BatchObserver observer);
    int queued(); // jobs waiting for the next batch

  private:
    void writerLoop();
    void syncerLoop();
    void finish(std::vector<Job*>& jobs);

    BatchRunner runBatch_;
    Syncer sync_;
    BatchObserver observe_;
    std::mutex mutex_;
    std::condition_variable queued_, committed_;
    std::deque<Job*> queue_;     // waiting for the writer
    std::vector<Job*> unsynced_; // committed, waiting for the syncer
    bool stopping_ = false, writerDone_ = false;
    std::thread writer_, syncer_;
};

} // namespace roadside::server
