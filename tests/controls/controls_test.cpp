// The on-screen controls: joystick directions, the scheme toggles, the size slider, the pad
// buttons, and which screens count as tablets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/touch_controls.h"
#include "controls/ui.h"
#include "engine/audio/audio_system.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "platform/device.h"
#include "platform/joystick_control.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using flagrunner::testing::Fingers;
using flagrunner::testing::Flags;
using flagrunner::testing::flagsOf;
using flagrunner::testing::GameHarness;

namespace {

engine::Vec2 plus(engine::Vec2 a, engine::Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}

// Where the finger goes from the stick's centre, and the flags after one physics step, starting
// from up and left held (so that a change and a keep both show).
struct StickCase {
    const char* name;
    engine::Vec2 offset;
    // The order is up, down, left, right, as the table below shows: a push to the right expects
    // the fourth value, a push upwards the first.
    Flags after;
};

class JoystickDirections : public ::testing::TestWithParam<StickCase> {};

// Starting with two flags set tells three outcomes apart. A chosen direction replaces both, as in
// the first four rows. An undecided stick leaves up and left standing. A stick that wrongly
// cleared the flags would give four falses, which matches no row.
TEST_P(JoystickDirections, PickTheLargerAxisAndLeaveTiesAndRestAlone) {
    GameHarness g(1);
    g.frames(2);
    ASSERT_TRUE(g.settings().isGameStart);
    ASSERT_TRUE(g.ui().IsJoystick);
    Fingers c(g);
    g.ui().isPressUp = g.ui().isPressLeft = true;
    g.ui().isPressDown = g.ui().isPressRight = false;
    g.ui().isPressFart = true;
    c.press(1, plus(c.stickCentre(), GetParam().offset));
    g.physicsSteps(1);
    EXPECT_EQ(flagsOf(g.ui()), GetParam().after);
    EXPECT_TRUE(g.ui().isPressFart) << "the stick never touches the smoke button's flag";
}

// Each offset is in screen units from the centre, with y growing upwards. {60, 20} is wider than
// it is tall, so right wins; {20, 60} goes up. {50, -50} has equal sides and {4, 0} is too small a
// push to count, so both keep the seeded up and left, though neither points that way.
INSTANTIATE_TEST_SUITE_P(
    Table, JoystickDirections,
    ::testing::Values(StickCase{"Right", {60, 20}, {false, false, false, true}},
                      StickCase{"Left", {-60, -20}, {false, false, true, false}},
                      StickCase{"Up", {20, 60}, {true, false, false, false}},
                      StickCase{"Down", {-20, -60}, {false, true, false, false}},
                      StickCase{"ExactDiagonal", {50, -50}, {true, false, true, false}},
                      StickCase{"BarelyMoved", {4, 0}, {true, false, true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Joystick, ReleasedKeepsTheLastDirectionAndReadsNothingBeforeTheRoundRuns) {
    {
        GameHarness g(1);
        g.frames(2);
        Fingers c(g);
        const engine::Vec2 centre = c.stickCentre();
        // The first touch lands on the base and the drag then leaves it. The order matters,
        // because the finger is claimed by the press, not by where it goes later.
        c.press(1, plus(centre, {70, 0}));
        c.drag(1, plus(centre, {900, 30}));  // a finger that slides off the base keeps steering
        auto* stick = g.find("Joystick")->getComponent<platform::JoystickControl>();
        const engine::Vec2 v = stick->inputVector();
        EXPECT_NEAR(v.x * v.x + v.y * v.y, 1, 1e-5) << "the knob stops at the rim";
        // One step has to run before the lift, since the flags are set in the physics step.
        // Without it the five steps below would see just a centred stick and no direction to keep.
        g.physicsSteps(1);
        c.lift(1, plus(centre, {900, 30}));
        EXPECT_EQ(stick->inputVector(), engine::Vec2{});
        // The lift zeroes the stick's vector at once, but a vector at rest changes no flag, so
        // right stays set through five more steps and the car keeps its heading.
        g.physicsSteps(5);
        EXPECT_EQ(flagsOf(g.ui()), (Flags{false, false, false, true}));
        EXPECT_EQ(g.ui().joystickInput(), engine::Vec3{}) << "the last vector read was at rest";
    }
    {
        GameHarness g(4);  // the challenging stage's banner holds the round back
        g.frames(2);
        ASSERT_FALSE(g.settings().isGameStart);
        Fingers c(g);
        c.press(1, plus(c.stickCentre(), {70, 0}));
        // Ten steps with the stick held well to the right leave the flags untouched, so it is the
        // round not having started that blocks the reading, not a lack of steps.
        g.physicsSteps(10);
        EXPECT_EQ(flagsOf(g.ui()), (Flags{false, false, false, false}));
    }
}

TEST(Joystick, ResetMeasuresAgainstTheNewPlaceAndSize) {
    GameHarness g(1);
    g.frames(2);
    Fingers c(g);
    auto* stick = g.find("Joystick")->getComponent<platform::JoystickControl>();
    const engine::RectF before =
        g.find("Joystick")->getComponent<engine::RectTransform>()->worldRect();
    // The resting position is the lower right corner of the base, not its centre: x plus the
    // width, and the bottom y.
    EXPECT_EQ(stick->restingPosition(), (engine::Vec2{before.x + before.w, before.y}));

    // A size of 10 means a scale of 1, so 5 halves the base. Setting the field alone moves
    // nothing; setControlSize applies it, and also has the stick measure its place again.
    g.ui().JoystickSize = 5;
    g.ui().setControlSize();
    auto* rect = g.find("Joystick")->getComponent<engine::RectTransform>();
    const engine::RectF after = rect->worldRect();
    EXPECT_FLOAT_EQ(after.x, 30);
    EXPECT_FLOAT_EQ(after.y, 30);
    EXPECT_FLOAT_EQ(after.w, before.w / 2);
    EXPECT_EQ(rect->pivot(), (engine::Vec2{1, 0})) << "the pivot sits on the resting corner";
    EXPECT_EQ(stick->restingPosition(), (engine::Vec2{after.x + after.w, after.y}));
    // A finger just right of the small stick's centre steers right; against the old, larger
    // geometry the same point would have been left of centre.
    const engine::Vec2 centre{after.x + after.w / 2, after.y + after.h / 2};
    c.press(1, plus(centre, {30, 0}));
    EXPECT_GT(stick->inputVector().x, 0.4f);
    EXPECT_FLOAT_EQ(stick->inputVector().y, 0);
}

TEST(SchemeToggles, PadToggleSwitchesSchemeAndSettingAnOnToggleSendsNothing) {
    GameHarness g(1);
    g.frames(2);
    UI& ui = g.ui();
    EXPECT_TRUE(ui.JoystickToggle->isOn());
    EXPECT_FALSE(ui.ControlPadToggle->isOn());
    EXPECT_TRUE(ui.Joystick->activeSelf());
    EXPECT_FALSE(ui.ControlPad->activeSelf());

    std::vector<bool> stickNotes;
    ui.JoystickToggle->onValueChanged.add([&stickNotes](bool on) { stickNotes.push_back(on); });
    ui.setControlActive();  // already on: no notification, so the setup does not run again
    EXPECT_TRUE(stickNotes.empty());

    Fingers c(g);
    g.ui().openSettingMenu();
    g.frames(1);
    c.click(c.centreOf("ControlPadToggle"));
    // Comparing with a list of one false also catches duplicates. Clicking the pad's toggle must
    // turn the stick's toggle off once, with no further note.
    EXPECT_EQ(stickNotes, std::vector<bool>{false});
    EXPECT_FALSE(ui.IsJoystick);
    EXPECT_FALSE(ui.Joystick->activeSelf());
    EXPECT_TRUE(ui.ControlPad->activeSelf());
    EXPECT_TRUE(ui.ControlPadToggle->isOn());

    c.click(c.centreOf("JoystickToggle"));
    EXPECT_TRUE(ui.IsJoystick);
    EXPECT_TRUE(ui.Joystick->activeSelf());
    EXPECT_FALSE(ui.ControlPad->activeSelf());
    EXPECT_FALSE(ui.ControlPadToggle->isOn());
}

TEST(SizeSlider, ShowsTheSizeAndScalesBothSchemesFromTheLowerLeftCorner) {
    GameHarness g(1);
    g.frames(2);
    g.ui().openSettingMenu();
    g.frames(1);
    auto* slider = g.find("SizeSlider")->getComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 10);
    // Going through the slider, not the field, tests the whole path: the slider's change reaches
    // JoystickSize, which is then applied to both widgets as 12 / 10 = 1.2.
    slider->setValue(12);
    EXPECT_FLOAT_EQ(g.ui().JoystickSize, 12);
    for (engine::GameObject* widget : {g.ui().Joystick, g.ui().ControlPad}) {  // the pad is hidden
        const std::string name = widget->name;
        auto* rect = widget->getComponent<engine::RectTransform>();
        EXPECT_EQ(rect->localScale, (engine::Vec2{1.2f, 1.2f})) << name;
        // The pivot and anchored position are checked for the pad alone, because the stick's pivot
        // moves to its resting corner. The world rectangle below is what both schemes share: a
        // lower left corner at (30, 30) at any pivot.
        if (name == "ControlPad") {
            EXPECT_EQ(rect->pivot(), (engine::Vec2{0, 0}));
            EXPECT_EQ(rect->anchoredPosition, (engine::Vec2{30, 30}));
        }
        EXPECT_FLOAT_EQ(rect->worldRect().x, 30) << name;
        EXPECT_FLOAT_EQ(rect->worldRect().y, 30) << name;
    }
}

TEST(PadButtons, HeldTogetherEachReleaseClearsOnlyItsOwnEvenBeforeTheRoundRuns) {
    GameHarness g(4);
    g.frames(2);
    ASSERT_FALSE(g.settings().isGameStart);
    // IsJoystick is just the choice. setControlActive makes the pad the active widget, which must
    // happen before its buttons can be found under a finger.
    g.ui().IsJoystick = false;
    g.ui().setControlActive();
    Fingers c(g);
    const engine::Vec2 up = c.centreOf("PadUp"), left = c.centreOf("PadLeft");
    c.press(1, up);
    c.press(2, left);
    EXPECT_EQ(flagsOf(g.ui()), (Flags{true, false, true, false}));
    // Finger 1 is still down on PadUp here, so up must survive. A release that cleared the whole
    // set of flags would fail on the next line.
    c.lift(2, left);
    EXPECT_EQ(flagsOf(g.ui()), (Flags{true, false, false, false}));
    const engine::Vec2 smoke = c.centreOf("SmokeButton");
    c.press(3, smoke);
    EXPECT_TRUE(g.ui().isPressFart);
    c.lift(3, smoke);
    EXPECT_FALSE(g.ui().isPressFart);
}

struct TabletCase {
    const char* name;
    int width, height;
    float dpi;
    const char* platform;
    bool tablet;
};

class Tablets : public ::testing::TestWithParam<TabletCase> {};

// Three conditions must hold together: the longer side is at least 800 pixels, the platform is
// Android or iOS, and the diagonal in inches is at least 6.5.
TEST_P(Tablets, LongerSidePlatformAndDiagonalDecide) {
    const TabletCase& t = GetParam();
    EXPECT_EQ(platform::isTablet(t.width, t.height, t.dpi, t.platform), t.tablet);
}

// The diagonal is the pixel diagonal over the dpi. 1536 x 2048 gives 2560 / 264, about 9.7 inches,
// a tablet; 2400 x 1080 gives about 2632 / 420, or 6.27, a phone. Short799 has a huge diagonal at
// 1 dpi and fails on its side alone. A dpi of 0 counts as an endless diagonal, which still leaves
// the platform to decide.
INSTANTIATE_TEST_SUITE_P(
    Table, Tablets,
    ::testing::Values(
        TabletCase{"Short799", 799, 500, 1, "Android", false},
        // The diagonal comes out at exactly 6.5f, and one float step of dpi more under it.
        TabletCase{"Exactly800At6Point5Inches", 800, 360, 134.96438598632812f, "Android", true},
        TabletCase{"Exactly800JustUnder", 800, 360, 134.96440124511719f, "Android", false},
        TabletCase{"PortraitTablet", 1536, 2048, 264, "iOS", true},
        TabletCase{"LargePhone", 2400, 1080, 420, "Android", false},
        TabletCase{"ZeroDpiIsUnbounded", 800, 480, 0, "iOS", true},
        TabletCase{"ZeroDpiOnTheDesktop", 1920, 1080, 0, "Linux", false},
        TabletCase{"BigDesktop", 3840, 2160, 160, "Windows", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Tablets, TheFirstFrameSizesTheControlFromTheScreen) {
    GameHarness tablet(1);
    // The screen must be in place before the first frame, since that frame picks the starting
    // size. 2048 x 1536 at 264 dpi is a 9.7 inch tablet, so the size becomes 8, a scale of 0.8.
    auto& screen = tablet.world().setService<engine::Screen>(std::make_shared<engine::Screen>());
    screen.pixelWidth = 2048;
    screen.pixelHeight = 1536;
    screen.dpi = 264;
    screen.platform = "iOS";
    tablet.frames(1);
    EXPECT_FLOAT_EQ(tablet.ui().JoystickSize, 8);
    EXPECT_EQ(tablet.find("Joystick")->getComponent<engine::RectTransform>()->localScale,
              (engine::Vec2{0.8f, 0.8f}));
    // Changing the platform on the same screen object flips the answer, so IsTablet looks at the
    // screen when it is called and does not repeat an earlier result.
    screen.platform = "Linux";
    EXPECT_FALSE(UI::IsTablet());
}

TEST(Sound, ANewGameStartsWithSoundOnWhateverTheLastOneChose) {
    GameHarness g(1);
    g.frames(2);
    auto* audio = g.world().service<engine::AudioSystem>();
    g.ui().clickSoundIcon();
    // The mute has to be real before the scenes change, or the volume of 1 at the end would prove
    // nothing. The same audio service is read throughout, so the muted volume would carry over
    // unless the new game resets it.
    ASSERT_FLOAT_EQ(audio->listenerVolume(), 0);
    g.ui().openSettingMenu();
    g.settings().exit();
    g.frames(2);
    ASSERT_EQ(g.world().activeScene(), "Start");
    g.world().loadScene("Game");
    g.frames(1);
    EXPECT_TRUE(g.ui().IsSoundOn);
    EXPECT_FLOAT_EQ(audio->listenerVolume(), 1);
}

}  // namespace
