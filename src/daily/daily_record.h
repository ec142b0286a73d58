#pragma once
// DailyRecord: what the device keeps of the player's daily runs, in the preferences: the day of
// the last counted run, the days played in a row, the best rank on a day's board, and the last
// 30 days' scores. Written in one write with the other keys it changes.

#include <optional>
#include <vector>

#include "daily/daily_day.h"

namespace engine {
class Prefs;
}

namespace flagrunner {

struct DailyScore {
    DailyDay day;
    int score = 0;
};

struct DailyRecord {
    static constexpr int kHistoryDays = 30;

    std::optional<DailyDay> lastDay;  // the day of the last counted run
    int streak = 0;                   // days in a row up to lastDay
    std::optional<int> bestRank;
    std::vector<DailyScore> recent;  // the last kHistoryDays days' scores, oldest first

    static DailyRecord load(const engine::Prefs& prefs, DailyDay today);
    // A counted run starts on `day`: the streak goes on from yesterday or starts again.
    // False if the day was already counted (the run is practice).
    bool begin(DailyDay day);
    void finish(DailyDay day, int score);
    void rank(int rank);
    bool save(engine::Prefs& prefs) const;
};

}  // namespace flagrunner
