/*
 * Token buckets refilled on use: no timer runs, and allow() brings a bucket up to date from the
 * time since its last use before it takes a token. spent() does the same sum but stores nothing.
 * Once share() has set a store, both send it their prefixed keys and leave the local map and mutex
 * alone.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace roadside::server {

RateLimiter::RateLimiter(int perMinute, std::size_t maxKeys)
    : capacity_(perMinute), perSecond_(perMinute / 60.0), maxKeys_(maxKeys) {}

// shared_ and prefix_ are read without the mutex, so this belongs before the first concurrent use.
void RateLimiter::share(SharedBuckets buckets, std::string prefix) {
    shared_ = std::move(buckets);
    prefix_ = std::move(prefix);
}

bool RateLimiter::allow(const std::string& key, Clock::time_point now) {
    if (capacity_ <= 0) return true;
    if (shared_) return shared_(prefix_ + key, capacity_, perSecond_, 1);
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(key);
    if (it == buckets_.end()) {
        if (buckets_.size() >= maxKeys_) sweep(now);
        it = buckets_.emplace(key, Bucket{capacity_, now}).first;
    }
    Bucket& b = it->second;
    double elapsed = std::chrono::duration<double>(now - b.last).count();
    // At 120 a minute, 3 idle seconds earn 6 tokens, capped at capacity_. A `now` before b.last
    // counts as no time passed and takes nothing away.
    b.tokens = std::min(capacity_, b.tokens + std::max(0.0, elapsed) * perSecond_);
    b.last = now;
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

bool RateLimiter::spent(const std::string& key, Clock::time_point now) {
    if (capacity_ <= 0) return false;
    if (shared_) return !shared_(prefix_ + key, capacity_, perSecond_, 0);
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(key);
    if (it == buckets_.end()) return false;
    const Bucket& b = it->second;
    double elapsed = std::chrono::duration<double>(now - b.last).count();
    return std::min(capacity_, b.tokens + std::max(0.0, elapsed) * perSecond_) < 1.0;
}

int RateLimiter::retryAfterSeconds() const {
    // At 20 a minute a token takes 3 s; at 120 it takes 0.5 s, rounded up to 1.
    return perSecond_ > 0 ? static_cast<int>(std::ceil(1.0 / perSecond_)) : 1;
}

// Drops the buckets that have filled up again (they behave like new ones);
// if every key is busy, drops them all rather than grow without bound.
void RateLimiter::sweep(Clock::time_point now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        double elapsed = std::chrono::duration<double>(now - it->second.last).count();
        if (it->second.tokens + elapsed * perSecond_ >= capacity_)
            it = buckets_.erase(it);
        else
            ++it;
    }
    if (buckets_.size() >= maxKeys_) buckets_.clear();
}

} // namespace roadside::server
