/*
 * Decides from a tape's clock readings which board a game belongs to, and builds the matching
 * request path.
 */
#include "daily/daily_submission.h"

#include <algorithm>

namespace flagrunner {

std::optional<DailyDay> dailyDayOfTape(const replay::ReplayData& tape) {
    const auto& readings = tape.clockReadings;
    if (readings.empty()) return std::nullopt;
    const std::optional<DailyDay> day = DailyDay::ofLayoutTicks(readings.front());
    if (!day) return std::nullopt;
    // One differing reading makes the game an ordinary one, even if the first is a day's midnight.
    const bool all = std::all_of(readings.begin(), readings.end(),
                                 [&](std::int64_t t) { return t == readings.front(); });
    return all ? day : std::nullopt;
}

std::optional<DailyDay> dailyDayOfReplay(const std::string& bytes) {
    std::string error;
    const std::optional<replay::ReplayData> tape = replay::decodeReplay(bytes, error);
    // Bytes that cannot be decoded give the same empty answer as an ordinary game; the error text
    // is dropped.
    return tape ? dailyDayOfTape(*tape) : std::nullopt;
}

std::string submitPath(const std::optional<DailyDay>& day, const std::string& initials) {
    if (day) return "/api/daily/" + day->text() + "?initials=" + initials;
    return "/api/scores?initials=" + initials;
}

}  // namespace flagrunner
