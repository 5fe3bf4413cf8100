#pragma once
// Token buckets by key (a client address, a player's token hash): each key
// may make `perMinute` requests in a burst and earns them back evenly over a
// minute. Kept in this process's memory, or, when shared() names a store
// (PostgreSQL's), there, so servers sharing it limit together.
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace roadside::server {

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    // Refills the bucket `key` of the given capacity and refill rate, kept
    // elsewhere, and takes `cost` from it (0 or 1); false, taking nothing,
    // when it holds less than one request.
    using SharedBuckets =
        std::function<bool(const std::string& key, double capacity, double perSecond, double cost)>;

    // perMinute 0 lets everything through.
    explicit RateLimiter(int perMinute, std::size_t maxKeys = 100000);

    // Keeps the buckets in `buckets` from now on, their keys prefixed with
    // `prefix` (so the address and token limiters do not share buckets).
    void share(SharedBuckets buckets, std::string prefix);

    // True when `key` may make one more request now (and counts it).
    bool allow(const std::string& key, Clock::time_point now = Clock::now());
    // True when `key` has nothing left now (counts nothing).
    bool spent(const std::string& key, Clock::time_point now = Clock::now());
    // Whole seconds until `key` earns its next request.
    int retryAfterSeconds() const;

  private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    void sweep(Clock::time_point now);

    SharedBuckets shared_;
    std::string prefix_;
    double capacity_;
    double perSecond_;
    std::size_t maxKeys_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

} // namespace roadside::server
