// Watching a recorded game: the speed bar in place of the touch controls, each speed that many
// of the recording's frames a frame, and the pause holding every frame back.
#include "controls/watch_bar.h"

#include <gtest/gtest.h>

#include <memory>

#include "controls/ui.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "scenes/game_harness.h"
#include "shell/demo_label.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

// The press and the release go to the same point with the same finger number, 1, so together they
// make one whole tap. The named widget must be in the scene, since the result of find is used
// unchecked.
void tap(GameHarness& g, const std::string& name) {
    const engine::RectF r = g.find(name)->getComponent<engine::RectTransform>()->worldRect();
    const engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    auto* ui = g.world().service<engine::UiSystem>();
    ui->dispatch({1, engine::PointerPhase::Down, at});
    ui->dispatch({1, engine::PointerPhase::Up, at});
}

TEST(WatchBar, SpeedsAndPauseInPlaceOfTheTouchControls) {
    GameHarness g(1);
    // The harness opens on a played game, so the playback service is put in the world first and
    // the scene is then loaded again, to be built with the service in place.
    g.world().setService(std::make_shared<ReplayPlayback>());
    g.world().loadScene("Game");
    g.frames(2);
    ASSERT_NE(g.find("WatchBar"), nullptr);
    for (const char* gone : {"Joystick", "SmokeButton", "MenuButton"})
        EXPECT_EQ(g.find(gone), nullptr) << gone << " is shown while watching";
    for (const char* name : {"WatchSpeed1", "WatchSpeed2", "WatchSpeed4", "WatchSpeed8"}) {
        const engine::RectF r = g.find(name)->getComponent<engine::RectTransform>()->worldRect();
        EXPECT_GE(std::min(r.w, r.h), 48) << name;
    }

    tap(g, "WatchSpeed8");
    EXPECT_EQ(g.world().logicFramesPerFrame(), 8);
    tap(g, "WatchPause");
    EXPECT_EQ(g.world().logicFramesPerFrame(), 0) << "held: no frame of the recording runs";
    EXPECT_EQ(g.world().time().timeScale, 0);
    // The label is read after one more frame, while the speed and the time scale are checked
    // straight after the tap.
    g.frames(1);
    EXPECT_EQ(g.find("WatchPauseLabel")->getComponent<engine::Text>()->text, "PLAY");
    tap(g, "WatchPause");
    EXPECT_EQ(g.world().logicFramesPerFrame(), 8) << "on again at the speed chosen";
    EXPECT_EQ(g.world().time().timeScale, 1);
    tap(g, "WatchSpeed1");
    EXPECT_EQ(g.world().logicFramesPerFrame(), 1);
}

// The counterpart of the test above: with no playback service set, the scene has its joystick, no
// bar, and one logic frame a frame.
TEST(WatchBar, APlayedGameHasNone) {
    GameHarness g(1);
    g.frames(2);
    EXPECT_EQ(g.find("WatchBar"), nullptr);
    EXPECT_NE(g.find("Joystick"), nullptr);
    EXPECT_EQ(g.world().logicFramesPerFrame(), 1);
}

}  // namespace
