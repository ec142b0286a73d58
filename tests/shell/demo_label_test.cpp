// The title's demo says it is one, and how to leave it; a recorded game played back says it is a
// replay; a game the player plays says nothing.
#include "shell/demo_label.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "scenes/game_harness.h"
#include "shell/demo_session.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

bool labelShown(GameHarness& g) {
    engine::GameObject* label = g.find("DemoLabel");
    return label && label->activeInHierarchy();
}

TEST(DemoLabel, ShowsOverTheDemoOnly) {
    {
        GameHarness g(1);
        bool ever = false;
        for (int i = 0; i < 180; ++i, g.frames(1)) ever = ever || labelShown(g);
        EXPECT_FALSE(ever) << "the player's own game";
    }
    GameHarness g(1);
    auto& input = g.world().setService<engine::Input>(std::make_shared<engine::Input>());
    g.world().loadScene("Start");
    for (int i = 0; i < 60 * 21; ++i) {
        input.beginFrame();
        g.frames(1);
    }
    ASSERT_TRUE(g.until([&] { return g.world().activeScene() == "Game" && Settings::control; }));
    ASSERT_NE(g.find(DemoSession::kObjectName), nullptr);
    EXPECT_TRUE(g.until([&] { return labelShown(g); }, 60)) << "DEMO - TAP TO PLAY";
}

TEST(DemoLabel, AGamePlayedBackSaysItIsAReplay) {
    GameHarness g(1);
    g.world().setService(std::make_shared<ReplayPlayback>());
    EXPECT_TRUE(g.until([&] { return labelShown(g); }, 60));
    EXPECT_EQ(g.find("DemoLabel")->getComponent<engine::Text>()->text, "REPLAY");
}

}  // namespace
