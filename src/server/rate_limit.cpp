#include "server/rate_limit.h"

#include <algorithm>

namespace flagrunner::server {

namespace {
constexpr std::size_t kForgetAbove = 10000;  // addresses kept before idle ones are dropped
}

bool RateLimit::allow(const std::string& address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (buckets_.size() > kForgetAbove) forgetIdle(now);
    auto [it, added] = buckets_.try_emplace(address, Bucket{burst_, now});
    Bucket& b = it->second;
    const double seconds = std::chrono::duration<double>(now - b.updated).count();
    b.tokens = std::min(burst_, b.tokens + std::max(0.0, seconds) * perSecond_);
    b.updated = now;
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

void RateLimit::forgetIdle(Clock::time_point now) {
    // A bucket that has refilled is the same as a new one.
    const double refill = perSecond_ > 0 ? burst_ / perSecond_ : 0;
    std::erase_if(buckets_, [&](const auto& entry) {
        return std::chrono::duration<double>(now - entry.second.updated).count() >= refill;
    });
}

}  // namespace flagrunner::server
