// The long run: the autopilot plays headless at full speed through more than twenty rounds in
// one game, past the rock tables' first refill and several challenging stages. Every round
// must end within a bound of game time, and what lives in the scene at the start of a round
// must not grow from round to round.
#include <gtest/gtest.h>

#include <map>

#include "autopilot/autoplay.h"
#include "replay/soak_report.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

constexpr int kRoundsToPass = 20;
constexpr int kFrameLimit = 60 * 60 * 90;  // ninety minutes of game time at most

TEST(Soak, TwentyRoundsUnderAutopilot) {
    GameHarness g(1, 638'400'000'000'000'000LL);
    startAutoplay(g.world());
    replay::SoakReport report;
    int frames = 0;
    while (report.bestRound() <= kRoundsToPass && frames < kFrameLimit) {
        g.frames(1);
        report.observe(g.world());
        ++frames;
    }
    ASSERT_GT(report.bestRound(), kRoundsToPass) << report.text();
    std::string stall;
    EXPECT_TRUE(report.healthy(stall)) << stall;

    // The rounds of the game that got furthest, in order.
    std::map<int, int> furthest;  // game -> best round
    for (const auto& r : report.rounds()) furthest[r.game] = std::max(furthest[r.game], r.number);
    int game = 0;
    for (const auto& [gameNumber, best] : furthest)
        if (best >= kRoundsToPass) game = gameNumber;
    ASSERT_NE(game, 0) << "round " << kRoundsToPass << " was finished in one game\n"
                       << report.text();

    // Objects per round: the maze and its controllers, plus the round's rocks and red cars.
    std::optional<long> base;
    for (const auto& r : report.rounds()) {
        if (r.game != game) continue;
        EXPECT_LE(r.seconds, replay::SoakReport::kLongestRound) << "round " << r.number;
        const long fixed = static_cast<long>(r.objectsAtStart) - Settings::rockCount(r.number) -
                           Settings::redCarCount(r.number);
        if (!base) base = fixed;
        EXPECT_EQ(fixed, *base) << "round " << r.number << " starts with more objects than round 1";
        EXPECT_LE(r.routinesAtStart, 40u) << "round " << r.number;
    }
}

}  // namespace
