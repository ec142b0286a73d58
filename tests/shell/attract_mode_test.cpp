// The title's demo: it starts after twenty idle seconds, the autopilot plays it, any key ends
// it, and the player's stored high score survives it whichever way it ends.
#include "shell/attract_mode.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "scenes/game_harness.h"
#include "scenes/input_driver.h"
#include "shell/demo_session.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;
using flagrunner::testing::InputDriver;

namespace {

constexpr int kRecord = 150;  // a stored high score any demo beats

// Each test gets its own harness, left on the title after one frame. g must stay declared before
// drive: members are built in declaration order, and drive takes g in its constructor.
struct Title {
    GameHarness g{1};
    InputDriver drive{g};

    Title() {
        // The record goes in before the scene loads, so the title is built with it already in
        // place.
        g.prefs().setInt("HighScores", kRecord);
        g.world().loadScene("Start");
        frame();
    }
    void frame() { drive.frame(); }
    void seconds(float s) { drive.seconds(s); }
    void key(engine::Key k) { drive.key(k); }
    bool demo() { return g.find(DemoSession::kObjectName) != nullptr; }
    std::string titleHighScore() {
        engine::GameObject* o = g.find("HighScore");
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "";
    }
    // Opens a second Prefs on the harness's path instead of asking g.prefs(), so the answer does
    // not depend on which preferences the world is using at that moment.
    int stored() { return engine::Prefs(g.prefsPath()).getInt("HighScores", 0); }
};

TEST(AttractMode, StartsAfterTwentyIdleSecondsAndAKeyPutsItOff) {
    Title t;
    t.seconds(19);
    EXPECT_FALSE(t.demo());
    t.key(engine::Key::A);  // the player is there: the count starts again
    t.seconds(19);
    // About 38 seconds have gone by in all, but only 19 since the key; a count that ignored the
    // key would have passed twenty by now.
    EXPECT_FALSE(t.demo());
    t.seconds(1.5f);
    EXPECT_TRUE(t.demo()) << "twenty seconds without input";
    EXPECT_TRUE(
        t.g.until([&] { return t.g.world().activeScene() == "Game" && Settings::control; }));
}

TEST(AttractMode, AKeyEndsTheDemoAndTheRecordIsTheStoredOne) {
    Title t;
    t.seconds(20.5f);
    ASSERT_TRUE(
        t.g.until([&] { return t.g.world().activeScene() == "Game" && Settings::control; }));
    ASSERT_TRUE(t.g.until([&] { return t.g.settings().Scores > kRecord; }, 60 * 60))
        << "the demo plays";
    EXPECT_EQ(t.stored(), kRecord) << "the demo's flags are not stored";

    // Escape also opens the settings menu in a game, and that sets timeScale to 0, so this key
    // tests more than another would.
    t.key(engine::Key::Escape);
    t.frame();
    EXPECT_EQ(t.g.world().activeScene(), "Start");
    EXPECT_EQ(t.g.world().time().timeScale, 1) << "the key's menu does not freeze the title";
    t.frame();
    EXPECT_FALSE(t.demo());
    EXPECT_EQ(t.stored(), kRecord);
    EXPECT_EQ(t.titleHighScore(), "HI-SCORE " + std::to_string(kRecord));
    // Compares addresses, so a different Prefs object holding the same 150 would fail.
    EXPECT_EQ(t.g.world().prefs(), &t.g.prefs()) << "the player's preferences are back";
}

TEST(AttractMode, ADemoThatEndsInGameOverLeavesTheRecordAlone) {
    Title t;
    t.seconds(20.5f);
    ASSERT_TRUE(
        t.g.until([&] { return t.g.world().activeScene() == "Game" && Settings::control; }));
    // The score has to pass 150 before the crash; with a lower one the record would survive even
    // if the demo did store its result.
    ASSERT_TRUE(t.g.until([&] { return t.g.settings().Scores > kRecord; }, 60 * 60));
    // The last car crashes into the first red car.
    t.g.settings().Lives = 1;
    t.g.settings().die(t.g.find("RedCar1"));
    ASSERT_TRUE(t.g.until([&] { return t.g.world().activeScene() == "Start"; }, 60 * 30))
        << "game over returns to the title, the ad closed by itself";
    t.frame();
    EXPECT_FALSE(t.demo());
    EXPECT_EQ(t.stored(), kRecord);
    EXPECT_EQ(t.titleHighScore(), "HI-SCORE " + std::to_string(kRecord));
}

}  // namespace
