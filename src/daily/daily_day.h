#pragma once
// DailyDay: one day of the calendar in UTC, the unit of the daily run. Every player's daily run
// of a day is laid out from the same clock reading, that day's midnight in UTC, so the rounds are
// the same for everyone on earth that day. Days are counted from 1970-01-01 (day 0).

#include <cstdint>
#include <optional>
#include <string>

namespace flagrunner {

struct DailyDay {
    std::int64_t number = 0;  // days since 1970-01-01

    // "2027-01-03".
    std::string text() const;
    // The clock reading (100-ns ticks since 0001-01-01) the day's runs are laid out from.
    std::int64_t layoutTicks() const;
    // Seconds since the Unix epoch of the day's first instant.
    std::int64_t startSeconds() const { return number * kSecondsPerDay; }

    static constexpr std::int64_t kSecondsPerDay = 86'400;
    // The day a moment (seconds since the Unix epoch, UTC) falls on.
    static DailyDay containing(std::int64_t unixSeconds);
    // "YYYY-MM-DD" of a real date from 1970 to 9999; nullopt for anything else.
    static std::optional<DailyDay> parse(const std::string& text);
    // The day whose layout clock reading is exactly `ticks`; nullopt for any other reading.
    static std::optional<DailyDay> ofLayoutTicks(std::int64_t ticks);

    bool operator==(const DailyDay&) const = default;
    auto operator<=>(const DailyDay&) const = default;
};

// Seconds since the Unix epoch, now, from the system clock.
std::int64_t utcSecondsNow();

}  // namespace flagrunner
