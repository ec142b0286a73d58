/*
 * Converts a calendar day between its forms: a day count from 1970-01-01 in UTC, the text
 * YYYY-MM-DD, Unix seconds, and ticks of 100 nanoseconds counted from year 1. Every form passes
 * through the day count, and only the text needs calendar arithmetic. The two parsing routes give
 * no value for input that is not exactly a day.
 */
#include "daily/daily_day.h"

#include <chrono>
#include <cstdio>

namespace flagrunner {

namespace {
constexpr std::int64_t kTicksPerSecond = 10'000'000;
// 719162 days of 864,000,000,000 ticks each.
constexpr std::int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;  // 1970-01-01 since 0001-01-01
constexpr std::int64_t kTicksPerDay = DailyDay::kSecondsPerDay * kTicksPerSecond;
constexpr int kLastYear = 9999;

// Does no bounds check: the caller makes sure that the range lies inside the string.
bool isDigits(const std::string& s, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Civil dates to day numbers and back, by the well-known era arithmetic (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // The fraction gives the days before each month counted from March: 0 for March, 31 for April,
    // 61 for May.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, always 146097 days, and the last term moves day 0 to 1970. For
    // 1970-01-01 the era is 4 and the day within it 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month, day;
};

// The exact inverse of daysFromCivil(), which parse() relies on to detect impossible dates.
Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365, so the last day of a leap year is not
    // counted into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

// Expects characters already checked by isDigits(); at most four are passed, so the value cannot
// overflow.
int digits(const std::string& s, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (s[i] - '0');
    return value;
}
}  // namespace

std::string DailyDay::text() const {
    const Civil c = civilFromDays(number);
    char out[32];
    std::snprintf(out, sizeof out, "%04lld-%02u-%02u", static_cast<long long>(c.year), c.month,
                  c.day);
    return out;
}

std::int64_t DailyDay::layoutTicks() const {
    return kTicksAtUnixEpoch + number * kTicksPerDay;
}

DailyDay DailyDay::containing(std::int64_t unixSeconds) {
    // Floor division: a moment before 1970 belongs to the day before, not day 0.
    std::int64_t day = unixSeconds / kSecondsPerDay;
    // Division truncates toward zero: -1 second gives day 0 with remainder -1 and is moved to day
    // -1, while -86400 has no remainder and is -1 already.
    if (unixSeconds % kSecondsPerDay < 0) --day;
    return DailyDay{day};
}

std::optional<DailyDay> DailyDay::parse(const std::string& text) {
    // The length is tested first, which makes every index used below valid.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (!isDigits(text, 0, 4) || !isDigits(text, 5, 2) || !isDigits(text, 8, 2))
        return std::nullopt;
    const int y = digits(text, 0, 4);
    const auto m = static_cast<unsigned>(digits(text, 5, 2));
    const auto d = static_cast<unsigned>(digits(text, 8, 2));
    // The day has no upper limit here; the conversion back catches it, as 2027-02-30 returns as
    // 2027-03-02.
    if (y < 1970 || y > kLastYear || m < 1 || m > 12 || d < 1) return std::nullopt;
    const std::int64_t number = daysFromCivil(y, m, d);
    // A day past the month's end (2027-02-30) comes back as another date.
    const Civil back = civilFromDays(number);
    if (back.month != m || back.day != d) return std::nullopt;
    return DailyDay{number};
}

std::optional<DailyDay> DailyDay::ofLayoutTicks(std::int64_t ticks) {
    const std::int64_t since = ticks - kTicksAtUnixEpoch;
    // Accepts only an exact midnight from 1970 on, the values layoutTicks() gives for such days;
    // one tick later is refused rather than rounded.
    if (since < 0 || since % kTicksPerDay != 0) return std::nullopt;
    return DailyDay{since / kTicksPerDay};
}

std::int64_t utcSecondsNow() {
    using namespace std::chrono;
    // The system clock counts from the Unix epoch, so no offset is needed; the cast drops the
    // fraction of a second.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace flagrunner
