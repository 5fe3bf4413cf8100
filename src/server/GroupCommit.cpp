#include "server/GroupCommit.h"

namespace roadside::server {

GroupCommit::GroupCommit(BatchRunner runBatch)
    : runBatch_(std::move(runBatch)), writer_([this] { writerLoop(); }) {}

void GroupCommit::observe(BatchObserver observer) {
    std::lock_guard lock(mutex_);
    observe_ = std::move(observer);
}

int GroupCommit::queued() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(queue_.size());
}

GroupCommit::~GroupCommit() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_one();
    writer_.join();
}

void GroupCommit::submit(const Work& work) {
    Job job;
    job.work = &work;
    std::unique_lock lock(mutex_);
    queue_.push_back(&job);
    queued_.notify_one();
    finished_.wait(lock, [&] { return job.done; });
    if (job.error) std::rethrow_exception(job.error);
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
            auto error = std::current_exception();
            for (Job* j : batch)
                if (!j->error) j->error = error;
        }
        {
            std::lock_guard lock(mutex_);
            for (Job* j : batch)
                j->done = true;
        }
        finished_.notify_all();
    }
}

} // namespace roadside::server
