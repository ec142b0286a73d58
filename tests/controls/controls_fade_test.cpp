// The on-screen controls fade out while the keys or a gamepad drive, come back with the first
// touch, and take touches all the while.
#include "controls/controls_fade.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

struct Desk {
    GameHarness g{1};
    engine::Input& input = g.world().setService<engine::Input>(std::make_shared<engine::Input>());
    void frame() {
        input.beginFrame();
        g.frames(1);
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) frame();
    }
    void key(engine::Key k) {
        input.beginFrame();
        input.setKey(k, true);
        g.frames(1);
        input.beginFrame();
        input.setKey(k, false);
        g.frames(1);
    }
    void touch(engine::Vec2 at) {
        input.beginFrame();
        input.addPointer({1, engine::PointerPhase::Down, at});
        g.frames(1);
        input.beginFrame();
        input.addPointer({1, engine::PointerPhase::Up, at});
        g.frames(1);
    }
    float alpha(const char* name) { return g.find(name)->getComponent<engine::Image>()->color.a; }
};

TEST(ControlsFade, KeysFadeTheControlsAndATouchBringsThemBack) {
    Desk d;
    d.seconds(0.5f);
    EXPECT_EQ(d.alpha("Joystick"), 1);
    d.key(engine::Key::Left);
    d.seconds(ControlsFade::kSeconds + 0.05f);
    EXPECT_EQ(d.alpha("Joystick"), 0);
    EXPECT_EQ(d.alpha("SmokeButton"), 0);

    EXPECT_TRUE(d.g.find("SmokeButton")->getComponent<engine::Image>()->raycastTarget)
        << "faded, it still takes a touch";

    d.seconds(1);
    EXPECT_EQ(d.alpha("Joystick"), 0) << "stays faded while no one touches the screen";
    d.touch({400, 400});
    d.seconds(ControlsFade::kSeconds + 0.05f);
    EXPECT_EQ(d.alpha("Joystick"), 1);
    EXPECT_EQ(d.alpha("JoystickKnob"), 1);
    EXPECT_EQ(d.alpha("SmokeButton"), 1);
}

}  // namespace
