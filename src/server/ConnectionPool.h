/*
 * Lends out connections one at a time per Lease and takes them back in its destructor. add() fills
 * the pool, take() blocks while none is free, and give() returns one and wakes a waiter. One mutex
 * guards the free list and the counters. The pool must outlive its leases, which keep a pointer to
 * it.
 */
#pragma once
// A fixed set of database connections shared by the worker threads: take()
// waits for a free one, and the Lease gives it back when it goes away.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace roadside::server {

template <class Connection> class ConnectionPool {
  public:
    class Lease {
      public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> c) : pool_(&pool), c_(std::move(c)) {}
        // Leaves the old lease with a null pointer, so its destructor gives nothing back and the
        // connection returns once.
        Lease(Lease&& o) noexcept : pool_(o.pool_), c_(std::move(o.c_)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (c_) pool_->give(std::move(c_));
        }
        Connection& operator*() const { return *c_; }
        Connection* operator->() const { return c_.get(); }

      private:
        ConnectionPool* pool_;
        std::unique_ptr<Connection> c_;
    };

    void add(std::unique_ptr<Connection> c) {
        {
            std::lock_guard lock(mutex_);
            // Raised before give(), or stats() could briefly see one free connection in a pool of
            // size 0 and report -1 in use.
            ++size_;
        }
        give(std::move(c));
    }

    Lease take() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        // The predicate is tested again after each wake-up, since another taker may have been
        // faster.
        ready_.wait(lock, [this] { return !free_.empty(); });
        --waiting_;
        auto c = std::move(free_.back());
        free_.pop_back();
        return Lease(*this, std::move(c));
    }

    struct Stats {
        int size = 0, inUse = 0, waiting = 0;
    };
    Stats stats() {
        std::lock_guard lock(mutex_);
        return {size_, size_ - static_cast<int>(free_.size()), waiting_};
    }

  private:
    void give(std::unique_ptr<Connection> c) {
        {
            std::lock_guard lock(mutex_);
            free_.push_back(std::move(c));
        }
        ready_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::unique_ptr<Connection>> free_;
    int size_ = 0;
    int waiting_ = 0; // takers waiting for a free connection
};

} // namespace roadside::server
