/*
 * Turns the player's daily-run history into integer preferences and back. A caller loads a record
 * as seen from a given day, changes that copy with begin, finish or rank, and stores it with save.
 * Loading checks the stored numbers against that day, so a broken streak reads as 0 and scores
 * outside the window are left out.
 */
#include "daily/daily_record.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/prefs.h"

namespace flagrunner {

namespace {
constexpr const char* kLastDayKey = "DailyLastDay";
constexpr const char* kStreakKey = "DailyStreak";
constexpr const char* kBestRankKey = "DailyBestRank";
// The last days' scores sit in a ring of slots, one per day modulo its length: a day's slot says
// which day it holds, so a slot left from a month ago reads as old, not as today's.
constexpr const char* kSlotDayKey = "DailyDay";
constexpr const char* kSlotScoreKey = "DailyScore";

// Day 20000 lands in slot 20, and so does day 20030. The remainder of a negative number is
// negative in C++, so it is moved up into 0 to 29.
int slotOf(DailyDay day) {
    const auto n = static_cast<int>(day.number % DailyRecord::kHistoryDays);
    return n < 0 ? n + DailyRecord::kHistoryDays : n;
}

std::string key(const char* stem, int slot) {
    return stem + std::to_string(slot);
}
}  // namespace

DailyRecord DailyRecord::load(const engine::Prefs& prefs, DailyDay today) {
    DailyRecord r;
    if (const auto last = prefs.getInt(kLastDayKey); last && *last >= 0)
        r.lastDay = DailyDay{*last};
    r.streak = std::max(0, prefs.getInt(kStreakKey, 0));
    // A streak not carried on yesterday or today is over.
    if (!r.lastDay || r.lastDay->number < today.number - 1) r.streak = 0;
    if (const auto best = prefs.getInt(kBestRankKey); best && *best >= 1) r.bestRank = *best;
    for (int slot = 0; slot < kHistoryDays; ++slot) {
        const auto day = prefs.getInt(key(kSlotDayKey, slot));
        const auto score = prefs.getInt(key(kSlotScoreKey, slot));
        if (!day || !score || slotOf(DailyDay{*day}) != slot) continue;
        // With today at 100, days 71 to 100 are kept.
        if (*day > today.number || *day <= today.number - kHistoryDays) continue;
        r.recent.push_back({DailyDay{*day}, std::max(0, *score)});
    }
    std::sort(r.recent.begin(), r.recent.end(),
              [](const DailyScore& a, const DailyScore& b) { return a.day < b.day; });
    return r;
}

bool DailyRecord::begin(DailyDay day) {
    // An earlier day is refused like the same one, so lastDay does not move backwards.
    if (lastDay && lastDay->number >= day.number) return false;
    // Last day 99 with a streak of 4 makes day 100 a streak of 5; day 101 would start again at 1.
    streak = lastDay && lastDay->number == day.number - 1 ? streak + 1 : 1;
    lastDay = day;
    return true;
}

void DailyRecord::finish(DailyDay day, int score) {
    // Besides an older score of the same day, this drops the one from 30 days back: it shares the
    // day's slot, and save would write both to the same keys.
    std::erase_if(recent, [day](const DailyScore& s) {
        return s.day == day || s.day.number <= day.number - kHistoryDays;
    });
    recent.push_back({day, std::max(0, score)});
    std::sort(recent.begin(), recent.end(),
              [](const DailyScore& a, const DailyScore& b) { return a.day < b.day; });
}

void DailyRecord::rank(int rank) {
    if (rank >= 1 && (!bestRank || rank < *bestRank)) bestRank = rank;
}

bool DailyRecord::save(engine::Prefs& prefs) const {
    std::map<std::string, int> values;
    if (lastDay) values[kLastDayKey] = static_cast<int>(lastDay->number);
    values[kStreakKey] = streak;
    if (bestRank) values[kBestRankKey] = *bestRank;
    for (const DailyScore& s : recent) {
        const int slot = slotOf(s.day);
        values[key(kSlotDayKey, slot)] = static_cast<int>(s.day.number);
        values[key(kSlotScoreKey, slot)] = s.score;
    }
    return prefs.setInts(values);
}

}  // namespace flagrunner
