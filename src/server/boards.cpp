/*
 * Turns a time into day and week numbers, and a board into the one integer that keys its rank
 * counts.
 */
#include "server/boards.h"

namespace flagrunner::server {

namespace {
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kThursdayToMonday = 3;    // 1970-01-01 was a Thursday
constexpr std::int64_t kKindStride = 1'000'000;  // days and weeks stay far below
}  // namespace

std::int64_t Board::key() const {
    return static_cast<std::int64_t>(kind) * kKindStride + (kind == Kind::AllTime ? 0 : number);
}

std::int64_t dayOf(std::int64_t seconds) {
    return seconds / kSecondsPerDay;
}

// The shift makes weeks begin on Monday: Sunday 1970-01-04 is day 3, (3 + 3) / 7 = 0, and the next
// day gives 7 / 7 = 1.
std::int64_t weekOf(std::int64_t seconds) {
    return (dayOf(seconds) + kThursdayToMonday) / 7;
}

std::vector<Board> boardsOf(std::int64_t at, const std::optional<std::int64_t>& day) {
    if (day) return {{Board::Kind::DailyRun, *day}};
    return {
        {Board::Kind::AllTime, 0}, {Board::Kind::Day, dayOf(at)}, {Board::Kind::Week, weekOf(at)}};
}

}  // namespace flagrunner::server
