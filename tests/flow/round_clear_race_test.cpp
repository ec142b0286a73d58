// A crash in the frames around the pickup of the last flag: the round is cleared once, and its
// fuel bonus is paid once, whichever kind of round it is, and also when the crash takes the last
// life.
#include <gtest/gtest.h>

#include "scenes/game_harness.h"

using namespace flagrunner;
using engine::Vec3;
using flagrunner::testing::GameHarness;

namespace {

// A corridor up from the start, the red cars shut in below it.
const std::vector<std::string> kCorridor = {
    "........#",  // y = -12
    "########.", "########.", "########.", "########.", "########.",
    "########.", "########.", "########.", "########.",  // y = -13 .. -21, x = 0
    "########.",                                         // y = -22: the car's start
    "#########",                                         // y = -23
    "....#....",                                         // y = -24
};

enum class CrashAt {
    NextStep,  // the clear is reported, the controller has not yet seen it
    SameStep,  // the flag and a rock in one step: the car never gets to report it
};

struct RaceCase {
    const char* name;
    int round;
    CrashAt at;
    int livesAfter;
};

class LastFlagRace : public ::testing::TestWithParam<RaceCase> {};

// Lays out a corridor with one flag just ahead of the car, fuel at 100.4, and crashes the car
// as `at` says, with `lives` before the crash.
void crashAtTheLastFlag(GameHarness& g, int round, CrashAt at, int lives) {
    g.useAsciiLevel(Settings::levelPath(round), -8, -12, kCorridor);
    ASSERT_TRUE(g.until([&] { return g.settings().isGameStart; }, 1200)) << "past the banner";
    g.settings().Lives = lives;
    for (const char* tag : {"Flag", "FlagS", "FlagL"})
        for (engine::GameObject* f : g.world().findAllWithTag(tag)) g.world().destroy(f);
    const Vec3 cell = g.find("Car")->position() + Vec3{0, 1, 0};
    g.world().instantiate("Prefabs/Flag", cell)->name = "Flag1";
    g.settings().Fuel = 100.4f;
    engine::GameObject* red = g.find("RedCar1");
    ASSERT_NE(red, nullptr);

    if (at == CrashAt::SameStep) {
        g.world().instantiate("Prefabs/Rock", cell + Vec3{0, 0.1f, 0});  // flag, then rock
        ASSERT_TRUE(g.until([&] { return !g.settings().isGameStart; }, 200));
        EXPECT_EQ(g.find("Flag1"), nullptr) << "the flag was taken in the crash's step";
    } else {
        ASSERT_TRUE(g.until([&] { return g.settings().startLevelCompleted; }, 200));
        ASSERT_TRUE(g.settings().isGameStart) << "the controller has not started the clear yet";
        red->setPosition(g.find("Car")->position());
        g.physicsSteps(1);
        ASSERT_FALSE(g.settings().isGameStart) << "the red car crashed in the gap";
    }
}

TEST_P(LastFlagRace, ClearsTheRoundOnceAndPaysTheBonusOnce) {
    const RaceCase c = GetParam();
    GameHarness g(c.round);
    ASSERT_NO_FATAL_FAILURE(crashAtTheLastFlag(g, c.round, c.at, 3));
    EXPECT_EQ(g.settings().Lives, c.livesAfter);
    const int fuelUnits = static_cast<int>(g.settings().Fuel);
    const int bonus = 10 * (fuelUnits + 1);

    ASSERT_TRUE(g.until([&] { return g.settings().Round != c.round; }, 1200));
    ASSERT_TRUE(g.until([&] { return g.settings().isGameStart; }, 10)) << "the next round plays";
    EXPECT_EQ(g.settings().Round, c.round + 1);
    EXPECT_EQ(g.settings().Scores, 100 + bonus) << "the flag, and the fuel counted once";
    EXPECT_EQ(g.positionsOf("Flag").size(), 8u);
    EXPECT_EQ(g.world().findAllWithTag("Car").size(), 1u);
    EXPECT_FALSE(g.ui().MsgWin->activeSelf());
    g.seconds(6);
    EXPECT_EQ(g.settings().Round, c.round + 1) << "and not cleared a second time";
}

// On the last life the game ends, but only after the cleared round is paid for: the score and
// the round it ends on are those any other life would have gone on with.
class LastFlagRaceOnTheLastLife : public ::testing::TestWithParam<CrashAt> {};

TEST_P(LastFlagRaceOnTheLastLife, PaysTheBonusOnceBeforeTheGameEnds) {
    GameHarness g(1);
    ASSERT_NO_FATAL_FAILURE(crashAtTheLastFlag(g, 1, GetParam(), 1));
    ASSERT_EQ(g.settings().Lives, 0);
    const int bonus = 10 * (static_cast<int>(g.settings().Fuel) + 1);
    ASSERT_TRUE(g.until([&] { return g.ui().MsgGameOver->activeSelf(); }, 60 * 20));
    EXPECT_EQ(g.settings().Scores, 100 + bonus) << "the flag, and the fuel counted once";
    EXPECT_EQ(bonus, 1010);
    EXPECT_EQ(g.settings().Round, 2) << "the cleared round counts";
    EXPECT_TRUE(g.world().findAllWithTag("Car").empty()) << "no next round is laid out";
    EXPECT_FALSE(g.settings().isGameStart);
    EXPECT_FALSE(g.ui().MsgWin->activeSelf());
    EXPECT_GE(g.settings().HighScores, 100 + bonus);
    ASSERT_TRUE(g.until([&] { return g.world().activeScene() == "Start"; }, 60 * 10));
}

INSTANTIATE_TEST_SUITE_P(Crashes, LastFlagRaceOnTheLastLife,
                         ::testing::Values(CrashAt::NextStep, CrashAt::SameStep),
                         [](const ::testing::TestParamInfo<CrashAt>& info) {
                             return std::string(info.param == CrashAt::NextStep ? "NextStep"
                                                                                : "SameStep");
                         });

INSTANTIATE_TEST_SUITE_P(
    Rounds, LastFlagRace,
    ::testing::Values(RaceCase{"NormalRoundNextStep", 1, CrashAt::NextStep, 2},
                      RaceCase{"ChallengingStageNextStep", 4, CrashAt::NextStep, 3},
                      RaceCase{"ChallengingStageSameStep", 4, CrashAt::SameStep, 3}),
    [](const ::testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.name); });

}  // namespace
