/*
 * Runs submitted work through two threads: the writer commits batches from queue_ and passes them
 * to the syncer through unsynced_, and the syncer releases the submitters. mutex_ guards both
 * lists, the flags and the observer, and is never held while work, sync or observer runs. Each job
 * has its own lock for its result.
 */
#include "server/GroupCommit.h"

namespace roadside::server {

// The threads start here and use the other members at once, so the header has to declare them
// last.
GroupCommit::GroupCommit(BatchRunner runBatch, Syncer sync)
    : runBatch_(std::move(runBatch)), sync_(std::move(sync)), writer_([this] { writerLoop(); }),
      syncer_([this] { syncerLoop(); }) {}

GroupCommit::~GroupCommit() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_one();
    // The writer is joined before writerDone_ is set, because until then it may still add jobs to
    // unsynced_; a syncer that left early would strand their submitters.
    writer_.join();
    {
        std::lock_guard lock(mutex_);
        writerDone_ = true;
    }
    committed_.notify_one();
    syncer_.join();
}

void GroupCommit::observe(BatchObserver observer) {
    std::lock_guard lock(mutex_);
    observe_ = std::move(observer);
}

int GroupCommit::queued() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(queue_.size());
}

void GroupCommit::submit(const Work& work) {
    // Lives on this stack frame, and the queue holds only its address; waiting for `done` keeps it
    // and `work` valid.
    Job job;
    job.work = &work;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(&job);
    }
    queued_.notify_one();
    std::unique_lock lock(job.mutex);
    job.finished.wait(lock, [&] { return job.done; });
    if (job.error) std::rethrow_exception(job.error);
}

void GroupCommit::finish(std::vector<Job*>& jobs) {
    // Notified under the job's lock: its submitter cannot return (and take
    // the job off its stack) before the notify is over.
    for (Job* j : jobs) {
        std::lock_guard lock(j->mutex);
        j->done = true;
        j->finished.notify_one();
    }
    jobs.clear();
}

void GroupCommit::writerLoop() {
    std::vector<Job*> batch;
    for (;;) {
        BatchObserver observe;
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return; // stopping, nothing left
            batch.assign(queue_.begin(), queue_.end());
            queue_.clear();
            observe = observe_;
        }
        try {
            runBatch_(batch);
            if (observe) observe(batch.size());
        } catch (...) {
            // Nothing of the batch was committed: no sync to wait for.
            auto error = std::current_exception();
            for (Job* j : batch)
                if (!j->error) j->error = error;
            finish(batch);
            continue;
        }
        {
            std::lock_guard lock(mutex_);
            unsynced_.insert(unsynced_.end(), batch.begin(), batch.end());
        }
        committed_.notify_one();
        batch.clear();
    }
}

void GroupCommit::syncerLoop() {
    std::vector<Job*> jobs;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            committed_.wait(lock, [&] { return writerDone_ || !unsynced_.empty(); });
            if (unsynced_.empty()) return; // the writer is done and all is synced
            // `jobs` is empty here, so the swap empties unsynced_. If three batches commit during
            // one sync, the next sync covers all three.
            jobs.swap(unsynced_);
        }
        try {
            sync_();
        } catch (...) {
            auto error = std::current_exception();
            for (Job* j : jobs)
                if (!j->error) j->error = error;
        }
        finish(jobs);
    }
}

} // namespace roadside::server
