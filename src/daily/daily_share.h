#pragma once
// The daily run's result as a few lines a player can paste anywhere: the day, the score, the
// round, the rank, a square per round (green cleared, yellow cleared with a car lost, red where
// the run ended) and the game's address.

#include <optional>
#include <string>
#include <vector>

#include "daily/daily_run.h"

namespace flagrunner {

struct DailyResult {
    DailyDay day;
    bool practice = false;
    int score = 0;
    int round = 0;
    std::optional<int> rank;  // on the day's board, once the server has listed the run
    std::vector<DailyRound> rounds;
};

inline constexpr std::size_t kMaxShareSquares = 32;

// The run that ended last, as it stands (the rank once known); empty facts if none has ended.
DailyResult dailyResultOf(const DailyRun& run);

// One square (UTF-8) per round of `rounds`, at most kMaxShareSquares and then "+N".
std::string roundSquares(const std::vector<DailyRound>& rounds);
std::string dailyShareText(const DailyResult& result, const std::string& address);
// "SCORE 12340  ROUND 5  RANK #3": the facts line the card and the title's panel show.
std::string dailyFactsLine(const DailyResult& result);
// The game's own address, where the text sends its readers.
const char* gameAddress();

}  // namespace flagrunner
