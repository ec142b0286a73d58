// A crash in the frames around the pickup of the last flag: the round is cleared once, and its
// fuel bonus is paid once, whichever kind of round it is.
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

TEST_P(LastFlagRace, ClearsTheRoundOnceAndPaysTheBonusOnce) {
    const RaceCase c = GetParam();
    GameHarness g(c.round);
    g.useAsciiLevel(Settings::levelPath(c.round), -8, -12, kCorridor);
    ASSERT_TRUE(g.until([&] { return g.settings().isGameStart; }, 1200)) << "past the banner";
    for (const char* tag : {"Flag", "FlagS", "FlagL"})
        for (engine::GameObject* f : g.world().findAllWithTag(tag)) g.world().destroy(f);
    const Vec3 cell = g.find("Car")->position() + Vec3{0, 1, 0};
    g.world().instantiate("Prefabs/Flag", cell)->name = "Flag1";
    g.settings().Fuel = 100.4f;
    engine::GameObject* red = g.find("RedCar1");
    ASSERT_NE(red, nullptr);

    if (c.at == CrashAt::SameStep) {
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

INSTANTIATE_TEST_SUITE_P(
    Rounds, LastFlagRace,
    ::testing::Values(RaceCase{"NormalRoundNextStep", 1, CrashAt::NextStep, 2},
                      RaceCase{"ChallengingStageNextStep", 4, CrashAt::NextStep, 3},
                      RaceCase{"ChallengingStageSameStep", 4, CrashAt::SameStep, 3}),
    [](const ::testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.name); });

}  // namespace
