#pragma once
// RateLimit: a token bucket per client address; each request takes a token, and tokens come
// back at a steady rate up to a burst. Addresses not seen for a while are forgotten.

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace flagrunner::server {

class RateLimit {
  public:
    using Clock = std::chrono::steady_clock;

    RateLimit(double perMinute, double burst) : perSecond_(perMinute / 60), burst_(burst) {}
    bool allow(const std::string& address, Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };
    void forgetIdle(Clock::time_point now);

    double perSecond_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace flagrunner::server
