// Toggles, toggle groups and sliders: when they notify, and what clicking and dragging do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

class UiToggles : public uitest::UiFixture {
  protected:
    Toggle& toggle(const std::string& name, float x, ToggleGroup* group = nullptr) {
        GameObject& o = place(name, x, 0, 64, 64);
        o.addComponent<Image>();
        auto& t = o.addComponent<Toggle>();
        t.setGroup(group);
        t.onValueChanged.add(
            [this, name](bool on) { log.push_back(name + (on ? ":on" : ":off")); });
        return t;
    }
    void click(float x) {
        down(1, x + 32, 32);
        up(1, x + 32, 32);
    }
    std::vector<std::string> take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(UiToggles, SetIsOnNotifiesOnlyWhenTheStateChanges) {
    Toggle& t = toggle("t", 0);
    t.setIsOn(false);
    EXPECT_EQ(take(), Log{});
    t.setIsOn(true);
    t.setIsOn(true);
    EXPECT_EQ(take(), Log{"t:on"});
    t.setIsOnWithoutNotify(false);
    EXPECT_FALSE(t.isOn());
    EXPECT_EQ(take(), Log{});

    click(0);
    click(0);
    EXPECT_EQ(take(), (Log{"t:on", "t:off"}));
    // A press that leaves the toggle before lifting does not flip it.
    down(1, 32, 32);
    up(1, 500, 500);
    EXPECT_FALSE(t.isOn());
    EXPECT_EQ(take(), Log{});
}

TEST_F(UiToggles, AGroupKeepsOneOnAndEachChangeNotifiesItsOwnToggle) {
    auto& group = world.createObject("group").addComponent<ToggleGroup>();
    Toggle& joystick = toggle("joystick", 0, &group);
    Toggle& pad = toggle("pad", 100, &group);
    joystick.setIsOnWithoutNotify(true);

    // Clicking the pad toggle turns it on; the joystick toggle goes off and says so first, when
    // the pad toggle's new state can already be read.
    bool padOnWhenJoystickHeard = false;
    joystick.onValueChanged.add([&](bool) { padOnWhenJoystickHeard = pad.isOn(); });
    click(100);
    EXPECT_TRUE(pad.isOn());
    EXPECT_FALSE(joystick.isOn());
    EXPECT_TRUE(padOnWhenJoystickHeard);
    EXPECT_EQ(take(), (Log{"joystick:off", "pad:on"}));
    EXPECT_EQ(group.activeToggle(), &pad);

    // Without allowSwitchOff a click cannot turn off the toggle that is on.
    click(100);
    EXPECT_TRUE(pad.isOn());
    EXPECT_EQ(take(), Log{});

    // Setting from code follows the same rule of exclusivity; setting it again says nothing.
    joystick.setIsOn(true);
    joystick.setIsOn(true);
    pad.setIsOn(false);
    EXPECT_EQ(take(), (Log{"pad:off", "joystick:on"}));

    group.allowSwitchOff = true;
    click(0);
    EXPECT_FALSE(group.anyTogglesOn());
    EXPECT_EQ(take(), Log{"joystick:off"});
}

TEST_F(UiToggles, AHandlerThatSetsTheGroupAgainDoesNotLoopOrRepeat) {
    // The settings menu's pattern: a change handler re-applies the whole choice to both toggles.
    auto& group = world.createObject("group").addComponent<ToggleGroup>();
    Toggle& joystick = toggle("joystick", 0, &group);
    Toggle& pad = toggle("pad", 100, &group);
    joystick.setIsOnWithoutNotify(true);
    int applied = 0;
    joystick.onValueChanged.add([&](bool on) {
        ++applied;
        joystick.setIsOn(on);
        pad.setIsOn(!on);
    });
    click(100);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(take(), (Log{"joystick:off", "pad:on"}));
    EXPECT_TRUE(pad.isOn());
    EXPECT_FALSE(joystick.isOn());
}

TEST_F(UiToggles, DestroyedMembersLeaveTheGroup) {
    auto& group = world.createObject("group").addComponent<ToggleGroup>();
    Toggle& a = toggle("a", 0, &group);
    toggle("b", 100, &group).setIsOn(true);
    world.destroy(&a.gameObject());
    EXPECT_EQ(group.toggles().size(), 1u);
    take();
    toggle("c", 200, &group).setIsOn(true);
    EXPECT_EQ(take(), (Log{"b:off", "c:on"}));
}

class UiSlider : public uitest::UiFixture {
  protected:
    UiSlider() {
        GameObject& o = place("slider", 100, 100, 400, 40);
        o.addComponent<Image>();
        slider = &o.addComponent<Slider>();
        GameObject& h = createUiObject(world, "handle", &o);
        auto* hrt = h.getComponent<RectTransform>();
        hrt->setAnchors({0.5f, 0}, {0.5f, 1});  // the slider moves it along x
        hrt->sizeDelta = {40, 0};
        h.addComponent<Image>();
        slider->setHandle(hrt);
        slider->onValueChanged.add([this](float v) { values.push_back(v); });
    }
    Slider* slider = nullptr;
    std::vector<float> values;
};

TEST_F(UiSlider, SetValueClampsRoundsAndNotifiesOnChange) {
    slider->setRange(5, 15);
    EXPECT_EQ(slider->value(), 5);
    values.clear();
    const struct {
        float in;
        bool whole;
        float out;
    } cases[] = {{7.25f, false, 7.25f}, {100, false, 15}, {-3, false, 5},
                 {7.6f, true, 8},       {7.4f, true, 7},  {14.5f, true, 15}};
    for (const auto& c : cases) {
        slider->setWholeNumbers(c.whole);
        slider->setValue(c.in);
        EXPECT_EQ(slider->value(), c.out) << c.in;
    }
    EXPECT_EQ(values, (std::vector<float>{7.25f, 15, 5, 8, 7, 15}));

    values.clear();
    slider->setValue(15);
    slider->setValue(1e9f);
    slider->setValue(std::nanf(""));
    EXPECT_EQ(values, std::vector<float>{});
    EXPECT_EQ(slider->value(), 15);
    slider->setValueWithoutNotify(10);
    EXPECT_EQ(values, std::vector<float>{});
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
}

TEST_F(UiSlider, DraggingSetsTheValueFromThePointerAndMovesTheHandle) {
    EXPECT_NEAR(slider->handle()->worldRect().x, 100 - 20, 1e-3f);  // at the minimum at once
    slider->setRange(5, 15);
    slider->setWholeNumbers(true);
    values.clear();
    down(1, 100 + 400 * 0.75f, 120);  // on the track: jump to the point
    EXPECT_EQ(slider->value(), 13);   // 12.5 rounds up
    move(1, 60, 900);                 // far left of the slider, and off it
    EXPECT_EQ(slider->value(), 5);
    move(1, 100 + 400 * 0.3f, 120);
    up(1, 100 + 400 * 0.3f, 120);
    EXPECT_EQ(slider->value(), 8);
    EXPECT_EQ(values, (std::vector<float>{13, 5, 8}));
    RectF handle = slider->handle()->worldRect();
    EXPECT_NEAR(handle.x + handle.w / 2, 100 + 400 * 0.3f, 1e-3f);

    // Taking hold of the handle off its centre does not make the value jump.
    values.clear();
    slider->setWholeNumbers(false);
    down(2, handle.x + handle.w / 2 + 15, 120);
    EXPECT_EQ(values, std::vector<float>{});
    move(2, handle.x + handle.w / 2 + 15 + 40, 120);
    EXPECT_NEAR(slider->value(), 9, 1e-4f);
    up(2, 0, 0);
}

}  // namespace
