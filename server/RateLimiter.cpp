/*
 * Counts each device's calls without a timer: take works out the refill from the time since the
 * bucket was last touched.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace busrun::liveops {
namespace {

constexpr auto kSweepEvery = std::chrono::seconds(60);

}  // namespace

int RateLimiter::take(const std::string& device, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (now - lastSweep_ > kSweepEvery) forgetFullBuckets(now);
    // A new device starts with a full bucket; a known one keeps its own.
    auto [it, fresh] = buckets_.try_emplace(device, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!fresh) {
        const double elapsed = std::chrono::duration<double>(now - b.at).count();
        b.tokens = std::min(burst_, b.tokens + elapsed * perSecond_);
        b.at = now;
    }
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return 0;
    }
    if (perSecond_ <= 0) return 3600;
    // With 0.25 tokens left and 0.5 per second, 0.75 / 0.5 = 1.5, so the answer is 2.
    return std::max(1, static_cast<int>(std::ceil((1 - b.tokens) / perSecond_)));
}

void RateLimiter::forgetFullBuckets(Clock::time_point now) {
    lastSweep_ = now;
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const double elapsed = std::chrono::duration<double>(now - it->second.at).count();
        // A full bucket equals a new one, so forgetting it changes nothing.
        if (it->second.tokens + elapsed * perSecond_ >= burst_) it = buckets_.erase(it);
        else ++it;
    }
}

}  // namespace busrun::liveops
