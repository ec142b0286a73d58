/*
 * Reduces a finished daily run to a DailyResult and words it as text to share. The result is a
 * copy taken from DailyRun, so it has to be built again to pick up a rank that came later. The
 * share text joins the day, the facts line, the squares and the address.
 */
#include "daily/daily_share.h"

namespace flagrunner {

namespace {
constexpr const char* kClean = "\xF0\x9F\x9F\xA9";    // green square
constexpr const char* kLostCar = "\xF0\x9F\x9F\xA8";  // yellow square
constexpr const char* kEnded = "\xF0\x9F\x9F\xA5";    // red square
}  // namespace

DailyResult dailyResultOf(const DailyRun& run) {
    DailyResult r;
    // A run still in play has no ending yet, so it gives the default result: day 0 and zeros.
    if (!run.attempt() || !run.ending()) return r;
    r.day = run.attempt()->day;
    r.practice = run.attempt()->practice;
    r.score = run.ending()->score;
    r.round = run.ending()->round;
    r.rank = run.rank();
    r.rounds = run.rounds();
    return r;
}

std::string roundSquares(const std::vector<DailyRound>& rounds) {
    std::string out;
    for (std::size_t i = 0; i < rounds.size() && i < kMaxShareSquares; ++i) {
        const DailyRound& r = rounds[i];
        // Not cleared is tested first, so the round where the run ended is red however many cars
        // it cost.
        out += !r.cleared ? kEnded : r.livesLost > 0 ? kLostCar : kClean;
    }
    // 35 rounds give 32 squares and then " +3".
    if (rounds.size() > kMaxShareSquares)
        out += " +" + std::to_string(rounds.size() - kMaxShareSquares);
    return out;
}

std::string dailyFactsLine(const DailyResult& result) {
    std::string line =
        "SCORE " + std::to_string(result.score) + "  ROUND " + std::to_string(result.round);
    if (result.rank) line += "  RANK #" + std::to_string(*result.rank);
    return line;
}

std::string dailyShareText(const DailyResult& result, const std::string& address) {
    std::string text = "FLAG RUNNER DAILY RUN " + result.day.text();
    if (result.practice) text += " (PRACTICE)";
    text += "\n" + dailyFactsLine(result) + "\n";
    const std::string squares = roundSquares(result.rounds);
    if (!squares.empty()) text += squares + "\n";
    return text + address;
}

const char* gameAddress() {
    return FLAGRUNNER_HOMEPAGE_URL;
}

}  // namespace flagrunner
