#pragma once
// The local date and time in 100-nanosecond ticks since 0001-01-01 (the common "ticks" count).
// Tests replace the source to make draws seeded from the clock repeatable.

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

class Clock {
  public:
    // Ticks of the local wall clock, or of the source set for tests.
    std::int64_t ticks() const;

    // Makes ticks() return a fixed value (advance() moves it).
    void setFixed(std::int64_t ticks);
    void advance(std::int64_t ticks) { fixed_ += ticks; }
    // Makes ticks() ask a function (a replay, say); an empty function restores the wall clock.
    void setSource(std::function<std::int64_t()> source);
    // While set, ticks() returns this value whatever the mode (a run laid out for a fixed
    // instant, such as the day's shared run); unset, the mode answers again.
    void setOverride(std::optional<std::int64_t> ticks) { override_ = ticks; }
    bool overridden() const { return override_.has_value(); }
    // Called with every value ticks() returns (a recorder listens here).
    std::function<void(std::int64_t)> onRead;

    static std::int64_t wallClockTicks();

  private:
    enum class Mode { Wall, Fixed, Source } mode_ = Mode::Wall;
    std::int64_t fixed_ = 0;
    std::function<std::int64_t()> source_;
    std::optional<std::int64_t> override_;
};

// The low 32 bits of a tick count as a signed integer, the usual way to seed from the clock.
inline std::int32_t truncateTicks(std::int64_t ticks) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks)));
}

}  // namespace engine
