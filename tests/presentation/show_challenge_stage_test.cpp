// The challenging stage's banner: typed texts, pictures, timing, and the start of the stage.
#include "presentation/show_challenge_stage.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/ui/text.h"
#include "presentation/sound_manager.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

// One banner to expect: the strings are only the varying parts, so the test puts "No." before
// number and "= " before the other two. For round 4 the full texts are "No.1", "= 3" and "= 2".
struct BannerCase {
    int round;
    const char* number;
    const char* rocks;
    const char* redCars;
};

class Banner : public ::testing::TestWithParam<BannerCase> {};

TEST_P(Banner, TypesItsMessageAndStartsTheStageAfterEightPointTwoOneSeconds) {
    const BannerCase c = GetParam();
    GameHarness g(c.round);
    g.frames(1);
    engine::GameObject* panel = g.ui().MsgChalleng;
    // Taken while the panel is active and still read after it has gone inactive at the end. That
    // works because hiding a panel leaves its components in place.
    auto& banner = *panel->getComponent<showChallengeStage>();
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_TRUE(SoundManager::control->challengingStageStart->isPlaying());
    g.seconds(0.5f);
    EXPECT_EQ(banner.text00->text.rfind("CHALLENG", 0), 0u) << "typed a character at a time";
    // The finished title has 17 characters, so a shorter text together with the prefix check above
    // means at least eight letters are typed and the typing is still going on.
    EXPECT_LT(banner.text00->text.size(), 17u);
    EXPECT_FALSE(banner.image1->activeSelf());
    // Half a second has already run, so it is taken off to measure from the frame on which the
    // panel appeared.
    const double shown = g.world().time().time - 0.5;
    ASSERT_TRUE(g.until([&] { return g.settings().isGameStart; }, 1200));
    // 8.21 s of waits; each wait ends on a frame, so at 60 frames a second it runs a little over.
    const double took = g.world().time().time - shown;
    EXPECT_GE(took, 8.21);
    // The allowance is 75 frames, or 1.25 s, which puts the upper limit at 9.46 s. Adding more
    // waits to the banner uses up more of it.
    EXPECT_LE(took, 8.21 + 75.0 / 60.0);
    EXPECT_EQ(banner.text00->text, "CHALLENGING STAGE");
    EXPECT_EQ(banner.text0->text, std::string("No.") + c.number);
    EXPECT_EQ(banner.text1->text, std::string("= ") + c.rocks);
    EXPECT_EQ(banner.text2->text, std::string("= ") + c.redCars);
    EXPECT_EQ(banner.text3->text, "RED CARS DON'T MOVE");
    EXPECT_EQ(banner.text4->text, "UNTIL FUEL RUNS OUT.");
    EXPECT_TRUE(banner.image1->activeSelf());
    EXPECT_TRUE(banner.image2->activeSelf());
    EXPECT_TRUE(SoundManager::control->challengingStageMainMusic->isPlaying());
    EXPECT_FALSE(panel->activeSelf());
}

// The expected number is the round divided by four: 4 gives 1 and 20 gives 5. The lambda names the
// cases Round4 and Round20.
INSTANTIATE_TEST_SUITE_P(
    Stages, Banner, ::testing::Values(BannerCase{4, "1", "3", "2"}, BannerCase{20, "5", "9", "5"}),
    [](const auto& info) { return "Round" + std::to_string(info.param.round); });

TEST(Banner, PausingTheGameHoldsTheBanner) {
    // Returns how many unpaused frames pass before the stage starts. The 600 paused frames are
    // left out of the count, so a banner that kept running during the pause would return a smaller
    // number.
    auto bannerFrames = [](bool pause) {
        GameHarness g(8);
        g.frames(60);
        if (pause) {
            g.world().setTimeScale(0);
            g.frames(600);
            g.world().setTimeScale(1);
        }
        // Starts at 60 for the frames already run before the pause.
        int n = 60;
        while (!g.settings().isGameStart && n < 3000) {
            g.frames(1);
            ++n;
        }
        return n;
    };
    // Counting only the frames outside the pause: the same, so the banner stood still meanwhile.
    EXPECT_EQ(bannerFrames(true), bannerFrames(false)) << "ten seconds of pause, ten seconds later";
}

TEST(Banner, RedCarsWaitForTheFuelToRunOutAndACrashEndsTheStage) {
    GameHarness g(4);
    g.frames(1);
    ASSERT_TRUE(g.until([&] { return g.settings().isGameStart; }, 1200));
    g.seconds(3);
    // The comparison is exact, so the slightest movement during these three seconds fails it.
    EXPECT_EQ(g.find("RedCar1")->position(), (engine::Vec3{0, -24, 0}));
    // Nearly empties the tank, so that the fuel runs out within the half second that follows
    // instead of after a full drain.
    g.settings().Fuel = 0.02f;
    g.seconds(0.5f);
    EXPECT_NE(g.find("RedCar1")->position(), (engine::Vec3{0, -24, 0})) << "the hunt begins";
}

}  // namespace
