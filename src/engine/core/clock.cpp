/*
 * ticks() answers from the override when one is set, otherwise from the current mode: the system
 * clock shifted to local time, a stored count, or a supplied function. The later of setFixed() and
 * setSource() decides the mode, and an override hides that mode without changing it.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;  // 1970-01-01 since 0001-01-01

std::int64_t localUtcOffsetSeconds(std::time_t now) {
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
    std::tm utc{};
    gmtime_s(&utc, &now);
    return static_cast<std::int64_t>(std::mktime(&local) - std::mktime(&utc));
#else
    localtime_r(&now, &local);
    return local.tm_gmtoff;
#endif
}
}  // namespace

std::int64_t Clock::wallClockTicks() {
    using namespace std::chrono;
    auto now = system_clock::now();
    // One tick is 100 ns, so a second of 1,000,000,000 ns becomes 10,000,000 ticks.
    auto sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    std::time_t t = system_clock::to_time_t(now);
    return kTicksAtUnixEpoch + sinceEpoch + localUtcOffsetSeconds(t) * kTicksPerSecond;
}

std::int64_t Clock::ticks() const {
    std::int64_t t = override_ ? *override_ : 0;
    if (!override_) {
        switch (mode_) {
            case Mode::Wall:
                t = wallClockTicks();
                break;
            case Mode::Fixed:
                t = fixed_;
                break;
            case Mode::Source:
                t = source_();
                break;
        }
    }
    // Runs after the value is chosen, so a listener also sees overridden and fixed reads.
    if (onRead) onRead(t);
    return t;
}

void Clock::setFixed(std::int64_t ticks) {
    mode_ = Mode::Fixed;
    fixed_ = ticks;
}

void Clock::setSource(std::function<std::int64_t()> source) {
    source_ = std::move(source);
    mode_ = source_ ? Mode::Source : Mode::Wall;
}

}  // namespace engine
