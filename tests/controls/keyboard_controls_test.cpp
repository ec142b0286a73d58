// Keys and the touch pad press the same flags at the same point of the frame: the car reads a
// key in the same physics step as a touch made in that frame's input.
#include "controls/keyboard_controls.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input.h"
#include "engine/input/pointer_forwarding.h"
#include "engine/ui/rect_transform.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

constexpr int kPressFrame = 5;

enum class Press { Touch, Key, PadButton };

// The frame (one physics step each) in which the car first wants to go left, when Left is
// pressed in the input of frame kPressFrame; -1 if it never does.
int frameOfLeft(Press how) {
    GameHarness g(1);
    // A straight corridor up from the start: nothing but the press makes the car want left.
    g.useAsciiLevel("Levels/Level-p1", 0, -2, std::vector<std::string>(21, "."));
    auto input = std::make_shared<engine::Input>();
    g.world().setService<engine::Input>(input);
    g.ui().IsJoystick = false;
    g.ui().setControlActive();
    g.physicsSteps(2);
    for (engine::GameObject* red : g.world().findAllWithTag("RedCar")) g.world().destroy(red);
    const engine::RectF pad = g.find("PadLeft")->getComponent<engine::RectTransform>()->worldRect();

    int frame = 0;
    g.world().inputPhase = [&](engine::World& w) {
        input->beginFrame();
        if (frame == kPressFrame) {
            if (how == Press::Touch)
                input->addPointer(
                    {1, engine::PointerPhase::Down, {pad.x + pad.w / 2, pad.y + pad.h / 2}});
            if (how == Press::Key) input->setKey(engine::Key::Left, true);
            if (how == Press::PadButton) input->setPadButton(engine::PadButton::DpadLeft, true);
        }
        engine::forwardPointerEvents(w, *input);
    };
    for (; frame < 40; ++frame) {
        g.physicsSteps(1);
        if (g.car() && g.car()->_nextDir == engine::Vec2{-1, 0}) return frame;
    }
    return -1;
}

TEST(KeyboardControls, AKeyOrGamepadButtonReachesTheCarInTheSameStepAsATouch) {
    EXPECT_EQ(frameOfLeft(Press::Touch), kPressFrame) << "a touch acts in its own frame's step";
    EXPECT_EQ(frameOfLeft(Press::Key), kPressFrame);
    EXPECT_EQ(frameOfLeft(Press::PadButton), kPressFrame);
}

}  // namespace
