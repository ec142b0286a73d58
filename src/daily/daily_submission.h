#pragma once
// Which board a taped game goes to. A daily run's tape says so itself: every clock reading the
// game made is the day's layout reading, so the day is read from the tape, never taken on trust.

#include <optional>
#include <string>

#include "daily/daily_day.h"
#include "replay/replay_file.h"

namespace flagrunner {

// The day a game was laid out for, if it is a daily run.
std::optional<DailyDay> dailyDayOfTape(const replay::ReplayData& tape);
std::optional<DailyDay> dailyDayOfReplay(const std::string& bytes);
// The request that submits the game: the world board's, or its day's board.
std::string submitPath(const std::optional<DailyDay>& day, const std::string& initials);

}  // namespace flagrunner
