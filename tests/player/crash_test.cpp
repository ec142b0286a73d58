// Crashes, restarts, the challenging stage's crash, and game over.
#include <gtest/gtest.h>

#include <string>

#include "enemies/red_car.h"
#include "engine/ui/text.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using engine::Vec3;
using flagrunner::testing::GameHarness;

namespace {

// A corridor up from the start; a rock two cells above the car crashes it.
const std::vector<std::string> kCorridor = {
    "........#",  // y = -12: flags may stand here, out of the way
    "########.", "########.", "########.", "########.", "########.",
    "########.", "########.", "########.", "########.",  // y = -13 .. -21, x = 0
    "########.",                                         // y = -22: the car's start
    "#########",                                         // y = -23: the red cars are shut in below
    "....#....",                                         // y = -24
};

// Counts the icons that are switched on. The car being driven has none, so three lives show two
// icons and the last life shows none.
int spareIcons(GameHarness& g) {
    int shown = 0;
    for (std::size_t i = 0; i < 6; ++i)
        shown += g.settings().CarLivesImages[i]->activeSelf() ? 1 : 0;
    return shown;
}

// The fall of isGameStart is the sign of the crash; the search gives up at its limit of 200.
// ASSERT_TRUE needs a function returning void and leaves only this helper, so after a failure the
// calling test runs on.
void crashIntoARock(GameHarness& g) {
    g.world().instantiate("Prefabs/Rock", g.find("Car")->position() + Vec3{0, 2, 0});
    ASSERT_TRUE(g.until([&] { return !g.settings().isGameStart; }, 200));
}

TEST(Crash, ThreeLivesTheirIconsAndARestartWithFullFuelAndFreshRedCars) {
    GameHarness g(1);
    g.useAsciiLevel("Levels/Level-p1", -8, -12, kCorridor);
    g.frames(2);
    EXPECT_EQ(spareIcons(g), 2);
    // Nearly empty, so that the 240 found after the restart must be a refill and not fuel left
    // over.
    g.settings().Fuel = 3;
    // A Ref turns false once its object is destroyed. A plain pointer would dangle, and looking up
    // the name would find the new RedCar1.
    engine::Ref<engine::GameObject> oldRed = g.find("RedCar1")->ref();
    crashIntoARock(g);
    EXPECT_EQ(g.settings().Lives, 2);
    EXPECT_EQ(g.find("Car"), nullptr);
    EXPECT_EQ(g.world().findAllWithTag("Rock").size(), 1u)
        << "the rock hit is gone, the round's own stays";
    EXPECT_NE(g.world().findWithTag("Bang"), nullptr);
    g.seconds(3.0f);
    EXPECT_EQ(spareIcons(g), 1) << "the icons follow after 3 s";
    ASSERT_TRUE(g.until([&] { return g.settings().isGameStart; }, 10));
    EXPECT_FLOAT_EQ(g.settings().Fuel, 240);
    EXPECT_FALSE(oldRed) << "all red cars are new";
    EXPECT_NE(g.find("RedCar1"), nullptr);
    EXPECT_EQ(g.find("Car")->position(), (Vec3{0, -22, 0}));
    // A crash in an ordinary round replays that round, unlike the challenging stages below.
    EXPECT_EQ(g.settings().Round, 1);

    g.frames(2);
    crashIntoARock(g);
    EXPECT_EQ(g.settings().Lives, 1);
    // A little over the 3 s wait, so both the icons and the restart are done when the next lines
    // look.
    g.seconds(3.05f);
    EXPECT_EQ(spareIcons(g), 0);
    g.frames(2);
    crashIntoARock(g);
    EXPECT_EQ(g.settings().Lives, 0);
}

TEST(Crash, PressFlagsAreClearedForTheNextCar) {
    GameHarness g(1);
    g.useAsciiLevel("Levels/Level-p1", -8, -12, kCorridor);
    g.frames(2);
    crashIntoARock(g);
    // The buttons go down after the crash and are not released, so it is the restart that has to
    // clear them. Otherwise the new car would set off with a turn nobody is holding.
    g.ui().LeftButtonDown();
    g.ui().UpButtonDown();
    g.seconds(3.05f);
    EXPECT_FALSE(g.ui().isPressLeft);
    EXPECT_FALSE(g.ui().isPressUp);
}

TEST(Crash, GameOverShowsThePanelAndReturnsToTheTitle) {
    GameHarness g(1);
    g.useAsciiLevel("Levels/Level-p1", -8, -12, kCorridor);
    g.frames(2);
    // With one life left, a single crash ends the game.
    g.settings().Lives = 1;
    crashIntoARock(g);
    // The panel is due 3 s after the crash, so it is checked on both sides, at 2.95 s and at 3.05
    // s.
    g.seconds(2.95f);
    EXPECT_FALSE(g.ui().MsgGameOver->activeSelf());
    g.seconds(0.1f);
    EXPECT_TRUE(g.ui().MsgGameOver->activeSelf());
    g.seconds(2.85f);  // 5.9 s after the crash: 2 s to the ad, 1 s more to leave
    EXPECT_EQ(g.world().activeScene(), "Game");
    // 5.9 + 0.2 = 6.1 s, just past the 3 + 2 + 1 s after which the title is loaded.
    g.seconds(0.2f);
    EXPECT_EQ(g.world().activeScene(), "Start");
}

struct StageCrash {
    int round;
    const char* nextText;
};
class ChallengeCrash : public ::testing::TestWithParam<StageCrash> {};

TEST_P(ChallengeCrash, EndsTheStageWithoutALifeOrBonus) {
    const StageCrash c = GetParam();
    GameHarness g(c.round);
    g.useAsciiLevel(Settings::levelPath(c.round), -8, -12, kCorridor);
    g.frames(2);
    g.settings().isGameStart = true;  // past the banner
    // Taken before the crash, so that a bonus paid at any point up to the next round would show as
    // a difference.
    const int score = g.settings().Scores;
    crashIntoARock(g);
    EXPECT_EQ(g.settings().Lives, 3);
    g.seconds(3.0f);
    ASSERT_TRUE(g.until([&] { return g.settings().isGameStart; }, 10));
    EXPECT_EQ(g.settings().Round, c.round + 1);
    EXPECT_EQ(g.ui().RoundText->text, c.nextText);
    EXPECT_EQ(g.settings().Scores, score);
    EXPECT_FLOAT_EQ(g.settings().Fuel, 240);
    EXPECT_EQ(g.positionsOf("Flag").size(), 8u) << "the new round has its flags";
    // The new round is an ordinary one, so none of its red cars may carry the component.
    for (engine::GameObject* red : g.world().findAllWithTag("RedCar"))
        EXPECT_EQ(red->getComponent<RedCarBonus>(), nullptr);
}

// One stage is followed by a one-digit round and one by a two-digit round, because the number is
// padded to two places: "ROUND  5" has two spaces.
INSTANTIATE_TEST_SUITE_P(Stages, ChallengeCrash,
                         ::testing::Values(StageCrash{4, "ROUND  5"}, StageCrash{12, "ROUND 13"}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // name is built from the round, as in Round4.
                             return "Round" + std::to_string(info.param.round);
                         });

TEST(Crash, RedCarContactCrashesAndAStunnedRedCarIsHarmless) {
    GameHarness g(1);
    g.useAsciiLevel("Levels/Level-p1", -8, -12, kCorridor);
    g.frames(2);
    engine::GameObject* red = g.find("RedCar1");
    // Stunned by hand and put in the next cell. A cell takes eleven steps, so twelve carry the
    // player's car right onto it.
    red->getComponent<RedCar>()->isFaint = true;
    red->setPosition(g.find("Car")->position() + Vec3{0, 1, 0});
    g.physicsSteps(12);
    EXPECT_TRUE(g.settings().isGameStart) << "driving through a stunned car";
    EXPECT_EQ(g.settings().Lives, 3);
    red->getComponent<RedCar>()->isFaint = false;
    // Two cells ahead again, because the player's car has moved on. The same red car now crashes
    // it, so the stun alone made the difference.
    red->setPosition(g.find("Car")->position() + Vec3{0, 2, 0});
    ASSERT_TRUE(g.until([&] { return !g.settings().isGameStart; }, 100));
    EXPECT_EQ(g.settings().Lives, 2);
    EXPECT_EQ(g.find("RedCar1"), nullptr) << "the red car hit goes with the player's";
}

TEST(Crash, CarDestroyedAsItTakesTheLastFlagStillClearsTheRound) {
    GameHarness g(1);
    g.useAsciiLevel("Levels/Level-p1", -8, -12, kCorridor);
    g.frames(2);
    // One flag left in front of the car and a rock just beyond it, so that the car touches
    // both in the same physics step: the flag first, then the rock.
    for (const char* tag : {"Flag", "FlagS", "FlagL"})
        for (engine::GameObject* f : g.world().findAllWithTag(tag)) g.world().destroy(f);
    const Vec3 cell = g.find("Car")->position() + Vec3{0, 1, 0};
    g.world().instantiate("Prefabs/Flag", cell)->name = "Flag1";
    g.world().instantiate("Prefabs/Rock", cell + Vec3{0, 0.1f, 0});
    // Below one unit nothing is counted, and the round clear takes 3 s.
    g.settings().Fuel = 0.5f;  // a short round-clear count
    ASSERT_TRUE(g.until([&] { return !g.settings().isGameStart; }, 100));
    // The flag is gone, so it was taken although the car was lost in the same step.
    EXPECT_EQ(g.find("Flag1"), nullptr);
    // 6.1 s is longer than both the 3 s to a restart and the 3 s of a clear without fuel, so Round
    // now tells which of the two ran.
    g.seconds(3 + 1 + 2 + 0.1f);
    EXPECT_EQ(g.settings().Round, 2) << "the round was cleared, not replayed";
    EXPECT_EQ(g.positionsOf("Flag").size(), 8u);
}

}  // namespace
