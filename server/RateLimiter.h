#pragma once
// A token bucket per device: each holds up to burst calls and fills up at
// perSecond; a call takes one, and a device with an empty bucket is told
// how many whole seconds to wait. Buckets that have filled up again are
// forgotten now and then, so the table stays as large as the busy devices.

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace busrun::liveops {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}

    // 0 when the call may go; otherwise the seconds to wait (at least 1).
    int take(const std::string& device, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    void forgetFullBuckets(Clock::time_point now);

    double perSecond_;
    double burst_;
    std::unordered_map<std::string, Bucket> buckets_;
    Clock::time_point lastSweep_{};
    std::mutex mutex_;
};

}  // namespace busrun::liveops
