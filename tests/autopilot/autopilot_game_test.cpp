// The autopilot in the real play scene: it clears the first round of the real maze by pressing
// the player's buttons, whatever the clock seeds the round with.
#include <gtest/gtest.h>

#include "autopilot/autopilot.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

constexpr int kRoundFrames = 60 * 150;  // a round's 100 seconds of fuel and then some

TEST(Autopilot, ClearsRoundOneOfTheRealMazeForSeveralSeeds) {
    for (std::int64_t ticks :
         {638'000'000'000'000'000LL, 638'123'456'789'012'345LL, 638'999'000'111'222'333LL}) {
        GameHarness g(1, ticks);
        g.world().createObject("Pilot").addComponent<Autopilot>();
        int flagsSeen = 0;
        const bool cleared = g.until(
            [&] {
                if (Move* car = g.car()) flagsSeen = std::max(flagsSeen, car->flagsTaken());
                return Settings::control && g.settings().Round == 2;
            },
            kRoundFrames);
        EXPECT_TRUE(cleared) << "seed " << ticks << ": " << flagsSeen << " flags taken";
        EXPECT_EQ(g.settings().Lives, 3) << "seed " << ticks << ": no car lost on round 1";
        EXPECT_GT(g.settings().Scores, 10 * (100 + 1000)) << "ten flags and a fuel bonus";
    }
}

TEST(Autopilot, DrivesOnlyThroughTheButtonsAndLeavesThemWhenPlayStops) {
    GameHarness g(1);
    auto& pilot = g.world().createObject("Pilot").addComponent<Autopilot>();
    g.frames(30);
    const int pressed =
        g.ui().isPressRight + g.ui().isPressLeft + g.ui().isPressUp + g.ui().isPressDown;
    EXPECT_EQ(pressed, 1) << "one direction button held at a time";
    EXPECT_GT(pilot.plansMade(), 0);

    // With the menu open the game stands still and so does the autopilot.
    g.ui().openSettingMenu();
    const int plans = pilot.plansMade();
    g.frames(60);
    EXPECT_EQ(pilot.plansMade(), plans);
    g.ui().closeSettingMenu();
    g.frames(10);
    EXPECT_GT(pilot.plansMade(), plans);
}

}  // namespace
