// The on-screen controls fade out while the keys or a gamepad drive, come back with the first
// touch, and take touches all the while.
#include "controls/controls_fade.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "scenes/game_harness.h"
#include "scenes/input_driver.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;
using flagrunner::testing::InputDriver;

namespace {

// The test presses a key, lets the fade time pass and reads the alpha of the controls' images,
// then does the same with a touch. Desk joins a game harness to the input driver that feeds it;
// the driver is built from the harness, so g must stay declared before drive.
struct Desk {
    GameHarness g{1};
    InputDriver drive{g};
    void frame() { drive.frame(); }
    void seconds(float s) { drive.seconds(s); }
    void key(engine::Key k) { drive.key(k); }
    void touch(engine::Vec2 at) { drive.touch(at); }
    float alpha(const char* name) { return g.find(name)->getComponent<engine::Image>()->color.a; }
};

TEST(ControlsFade, KeysFadeTheControlsAndATouchBringsThemBack) {
    Desk d;
    d.seconds(0.5f);
    EXPECT_EQ(d.alpha("Joystick"), 1);
    d.key(engine::Key::Left);
    // The extra 0.05 s carries the clock past the end of the fade, so alpha can be compared with
    // exactly 0.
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
