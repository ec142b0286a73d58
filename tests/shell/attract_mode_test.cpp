// The title's demo: it starts after a while without input, the autopilot plays it, any key ends
// it, and the player's stored high score survives it whichever way it ends. Before it the title
// is already moving.
#include "shell/attract_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "controls/play_options.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "leaderboard/initials_entry.h"
#include "leaderboard/local_scores.h"
#include "scenes/game_harness.h"
#include "scenes/input_driver.h"
#include "shell/demo_session.h"
#include "shell/title_motion.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;
using flagrunner::testing::InputDriver;

namespace {

constexpr int kRecord = 150;  // a stored high score any demo beats

// Each test builds its own Title, which stores a record, loads the title scene and runs one frame,
// so the scene is already live when the test body starts.
struct Title {
    GameHarness g{1};
    InputDriver drive{g};

    Title() {
        g.prefs().setInt("HighScores", kRecord);
        g.world().loadScene("Start");
        frame();
    }
    void frame() { drive.frame(); }
    void seconds(float s) { drive.seconds(s); }
    void key(engine::Key k) { drive.key(k); }
    // The demo is recognised by its session object, whichever scene is active, so this holds on
    // the title as well as in the game the demo plays.
    bool demo() { return g.find(DemoSession::kObjectName) != nullptr; }
    // A missing object or text gives an empty string, so a comparison fails instead of
    // dereferencing null.
    std::string titleHighScore() {
        engine::GameObject* o = g.find("HighScore");
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "";
    }
    // Opens the preference file anew, so the answer is what was written to it and not what a live
    // Prefs object holds in memory.
    int stored() { return engine::Prefs(g.prefsPath()).getInt("HighScores", 0); }
};

TEST(AttractMode, StartsAfterTheIdleSecondsAndAKeyPutsItOff) {
    Title t;
    t.seconds(AttractMode::kIdleSeconds - 1);
    EXPECT_FALSE(t.demo());
    t.key(engine::Key::A);  // the player is there: the count starts again
    t.seconds(AttractMode::kIdleSeconds - 1);
    EXPECT_FALSE(t.demo());
    // Nearly two idle spans have passed since the title loaded, but only kIdleSeconds - 1 since
    // the key. These 1.5 seconds bring that to kIdleSeconds + 0.5, just past the limit.
    t.seconds(1.5f);
    EXPECT_TRUE(t.demo()) << "the idle seconds without input";
    EXPECT_TRUE(
        t.g.until([&] { return t.g.world().activeScene() == "Game" && Settings::control; }));
}

TEST(AttractMode, AKeyEndsTheDemoAndTheRecordIsTheStoredOne) {
    Title t;
    t.seconds(AttractMode::kIdleSeconds + 0.5f);
    ASSERT_TRUE(
        t.g.until([&] { return t.g.world().activeScene() == "Game" && Settings::control; }));
    // The demo has to pass the record first, or finding the stored 150 unchanged would prove
    // nothing.
    ASSERT_TRUE(t.g.until([&] { return t.g.settings().Scores > kRecord; }, 60 * 60))
        << "the demo plays";
    EXPECT_EQ(t.stored(), kRecord) << "the demo's flags are not stored";

    t.key(engine::Key::Escape);
    t.frame();
    EXPECT_EQ(t.g.world().activeScene(), "Start");
    EXPECT_EQ(t.g.world().time().timeScale, 1) << "the key's menu does not freeze the title";
    // The session object gets one more frame to go after the title is active again, so its absence
    // is checked only now.
    t.frame();
    EXPECT_FALSE(t.demo());
    EXPECT_EQ(t.stored(), kRecord);
    EXPECT_EQ(t.titleHighScore(), "HI-SCORE " + std::to_string(kRecord));
    // Compares addresses: the world must point at the harness's own object again, not at one with
    // equal contents.
    EXPECT_EQ(t.g.world().prefs(), &t.g.prefs()) << "the player's preferences are back";
}

TEST(AttractMode, ADemoThatEndsInGameOverLeavesTheRecordAndTheTopTenAlone) {
    Title t;
    // A full top ten whose lowest entry any demo beats.
    LocalScores table;
    // The scores are 10, 20, 30 and so on, so a demo that has passed 150 beats the lowest entry
    // and would change the table if it were entered.
    for (int i = 1; i <= LocalScores::kSize; ++i) table.insert({"ABC", 10 * i});
    ASSERT_TRUE(table.save(t.g.prefs()));
    t.seconds(AttractMode::kIdleSeconds + 0.5f);
    ASSERT_TRUE(
        t.g.until([&] { return t.g.world().activeScene() == "Game" && Settings::control; }));
    ASSERT_TRUE(t.g.until([&] { return t.g.settings().Scores > kRecord; }, 60 * 60));
    // The last car crashes into the first red car.
    t.g.settings().Lives = 1;
    // With one life left this crash ends the game, without waiting for the autopilot to make a
    // mistake.
    t.g.settings().die(t.g.find("RedCar1"));
    ASSERT_TRUE(t.g.until([&] { return t.g.world().activeScene() == "Start"; }, 60 * 30))
        << "game over returns to the title, the ad closed by itself";
    // Asked both on arrival and a frame later, so a prompt that opens late is caught too.
    EXPECT_FALSE(InitialsEntry::isOpen(t.g.world())) << "nobody is asked for initials";
    t.frame();
    EXPECT_FALSE(t.demo());
    EXPECT_FALSE(InitialsEntry::isOpen(t.g.world()));
    EXPECT_EQ(t.stored(), kRecord);
    EXPECT_EQ(t.titleHighScore(), "HI-SCORE " + std::to_string(kRecord));
    EXPECT_EQ(LocalScores::load(engine::Prefs(t.g.prefsPath())).entries(), table.entries());
}

TEST(TitleMotion, TheLogoMovesWithinTwoSecondsAndStaysStillWithReducedMotion) {
    // The play options outlive each Title, so they are put back at the end for the tests that
    // follow.
    const PlayOptions saved = playOptions();
    auto logoPath = [](Title& t) {
        std::vector<float> ys;
        for (int i = 0; i < 120; ++i) {
            t.frame();
            ys.push_back(
                t.g.find("Logo")->getComponent<engine::RectTransform>()->anchoredPosition.y);
        }
        return ys;
    };
    {
        Title t;
        setPlayOptions({false, false, false, false});  // the scene's binding is in place
        const auto ys = logoPath(t);
        const auto [low, high] = std::minmax_element(ys.begin(), ys.end());
        // A bob of kBobHeight to either side of the resting place spans at most twice that height,
        // and half of that span is enough to count as moving.
        EXPECT_GE(*high - *low, TitleMotion::kBobHeight) << "it moved in the first two seconds";
        EXPECT_LE(*high - *low, 2 * TitleMotion::kBobHeight) << "gently";
        // Laid out anew (a turned phone), it rides about its new place.
        auto* logo = t.g.find("Logo")->getComponent<engine::RectTransform>();
        // Moves the logo from outside the motion. If the motion kept its old resting place, the
        // samples would leave the band around 200.
        logo->anchoredPosition.y = 200;
        const auto after = logoPath(t);
        for (float y : after) EXPECT_NEAR(y, 200, TitleMotion::kBobHeight + 0.5f);
    }
    {
        Title t;
        // Only the second option differs from the block above. With it set, all 120 samples must
        // be exactly equal, with no tolerance.
        setPlayOptions({false, true, false, false});
        const auto ys = logoPath(t);
        EXPECT_EQ(*std::min_element(ys.begin(), ys.end()), *std::max_element(ys.begin(), ys.end()));
    }
    setPlayOptions(saved);
}

}  // namespace
