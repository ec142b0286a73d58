// Pointer routing: hit order, buttons held per pointer (multi-touch), releases after moving off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

class UiPointer : public uitest::UiFixture {
  protected:
    // A button with an image that records its events in `events` as "name:press" and so on.
    Button& button(const std::string& name, float x, float y, float w, float h,
                   GameObject* parent = nullptr) {
        GameObject& o = place(name, x, y, w, h, parent);
        // The image is what the pointer hits. The button on the same object then receives the
        // press.
        o.addComponent<Image>();
        auto& b = o.addComponent<Button>();
        // The name is captured by value because the parameter is only a reference, which may be
        // gone by the time the event fires.
        b.onPress.add([this, name] { events.push_back(name + ":press"); });
        b.onRelease.add([this, name] { events.push_back(name + ":release"); });
        b.onClick.add([this, name] { events.push_back(name + ":click"); });
        return b;
    }
    // Empties the log as it returns it, so a check sees only what happened since the previous one.
    std::vector<std::string> takeEvents() { return std::exchange(events, {}); }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(UiPointer, TopmostWidgetUnderThePointWins) {
    Button& back = button("back", 0, 0, 400, 400);
    button("front", 100, 100, 100, 100);                // later sibling: on top of back
    button("child", 0, 0, 50, 50, &back.gameObject());  // child of back, below front
    button("hidden", 300, 300, 50, 50).gameObject().setActive(false);
    Button& off = button("disabled", 320, 0, 50, 50);
    off.enabled = false;

    const struct {
        Vec2 point;
        Events expected;
    } cases[] = {
        {{150, 150}, {"front:press", "front:release", "front:click"}},
        {{10, 10}, {"child:press", "child:release", "child:click"}},
        {{310, 310}, {"back:press", "back:release", "back:click"}},  // the hidden one is skipped
        {{330, 10}, {}},  // a disabled button's image still covers what lies under it
        {{500, 500}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        down(1, c.point.x, c.point.y);
        up(1, c.point.x, c.point.y);
        EXPECT_EQ(takeEvents(), c.expected);
        // The points with x below 400 lie on back, including the one over the disabled button,
        // while (500, 500) misses everything. Being over the interface does not depend on a button
        // reacting.
        EXPECT_EQ(ui.pointerOverInterface(c.point), c.point.x < 400);
    }
    // With its image off too, the disabled button no longer covers anything, and the same point
    // reaches back underneath.
    off.gameObject().getComponent<Image>()->enabled = false;
    down(1, 330, 10);
    up(1, 330, 10);
    EXPECT_EQ(takeEvents(), (Events{"back:press", "back:release", "back:click"}));

    // Sibling order also decides hits: once back is last it lies above front, which won at this
    // very point before.
    back.gameObject().getComponent<RectTransform>()->setAsLastSibling();
    down(1, 150, 150);
    up(1, 150, 150);
    EXPECT_EQ(takeEvents(), (Events{"back:press", "back:release", "back:click"}));
}

TEST_F(UiPointer, PanelsBlockWhatIsBehindThemAndLabelsPassPressesToTheirButton) {
    Button& pad = button("pad", 0, 0, 200, 200);
    // The label covers the whole pad and sits on top of it, so without passing presses on it would
    // make the pad unusable.
    GameObject& label = place("label", 0, 0, 200, 200, &pad.gameObject());
    label.addComponent<Text>().text = "UP";
    down(1, 50, 50);
    up(1, 50, 50);
    EXPECT_EQ(takeEvents(), (Events{"pad:press", "pad:release", "pad:click"}));

    GameObject& menu = place("menu", 0, 0, 1920, 1080);
    // The menu has an image but no button. That is enough to swallow a press: the pad behind it
    // hears nothing, though the point still counts as over the interface.
    menu.addComponent<Image>();
    button("close", 900, 500, 100, 100, &menu);
    down(1, 50, 50);
    up(1, 50, 50);
    EXPECT_EQ(takeEvents(), Events{});
    EXPECT_TRUE(ui.pointerOverInterface({50, 50}));
    down(1, 950, 550);
    up(1, 950, 550);
    EXPECT_EQ(takeEvents(), (Events{"close:press", "close:release", "close:click"}));

    // The image stays enabled and merely stops catching pointers, so the pad can be pressed
    // through it.
    menu.getComponent<Image>()->raycastTarget = false;
    down(1, 50, 50);
    up(1, 50, 50);
    EXPECT_EQ(takeEvents(), (Events{"pad:press", "pad:release", "pad:click"}));
}

TEST_F(UiPointer, EachFingerHoldsItsOwnButton) {
    bool isPressUp = false, isPressFart = false;
    Button& upButton = button("up", 0, 100, 100, 100);
    upButton.onPress.add([&] { isPressUp = true; });
    upButton.onRelease.add([&] { isPressUp = false; });
    Button& smoke = button("smoke", 1700, 0, 150, 150);
    smoke.onPress.add([&] { isPressFart = true; });
    smoke.onRelease.add([&] { isPressFart = false; });

    down(10, 50, 150);
    down(11, 1750, 50);
    EXPECT_TRUE(isPressUp);
    EXPECT_TRUE(isPressFart);
    EXPECT_EQ(ui.pressedBy(10), &upButton);
    EXPECT_EQ(ui.pressedBy(11), &smoke);

    // The smoke finger slides over the up button: it still belongs to smoke.
    move(11, 50, 150);
    // The up event goes to the button this pointer pressed, not to the one now under it. Otherwise
    // smoke would stay held and the up button would be let go while finger 10 is still on it.
    // Smoke gets no click because the finger lifted elsewhere.
    up(11, 50, 150);
    EXPECT_TRUE(isPressUp);
    EXPECT_FALSE(isPressFart);
    up(10, 50, 150);
    EXPECT_FALSE(isPressUp);
    EXPECT_EQ(takeEvents(),
              (Events{"up:press", "smoke:press", "smoke:release", "up:release", "up:click"}));
}

TEST_F(UiPointer, TwoFingersOnOneButtonReleaseItWhenTheLastLifts) {
    Button& b = button("b", 0, 0, 100, 100);
    down(1, 10, 10);
    down(2, 90, 90);
    EXPECT_EQ(b.pressCount(), 2);
    up(1, 10, 10);
    EXPECT_TRUE(b.isPressed());
    up(2, 90, 90);
    EXPECT_FALSE(b.isPressed());
    // Press fires for the first finger and release for the last, but a click fires for either
    // finger lifted over the button. The first click thus comes before the release, since the
    // second finger is still holding on.
    EXPECT_EQ(takeEvents(), (Events{"b:press", "b:click", "b:release", "b:click"}));
}

TEST_F(UiPointer, MovingOffAndReleasingElsewhereStillReleasesButDoesNotClick) {
    Button& b = button("b", 0, 0, 100, 100);
    button("other", 500, 0, 100, 100);
    down(PointerEvent::kMousePointer, 50, 50);
    // Dragging onto another button does not press it: "other" is absent from the events below.
    move(PointerEvent::kMousePointer, 550, 50);
    up(PointerEvent::kMousePointer, 550, 50);
    EXPECT_EQ(takeEvents(), (Events{"b:press", "b:release"}));
    EXPECT_FALSE(b.isPressed());

    // Cancelled pointers release without a click, even over the button.
    down(3, 50, 50);
    pointer(3, PointerPhase::Cancel, 50, 50);
    EXPECT_EQ(takeEvents(), (Events{"b:press", "b:release"}));

    // A pointer that goes down again without an up in between (a lost event) lets go first.
    down(6, 50, 50);
    // Pointer 6 still holds b. If the new press simply replaced that hold, b would never get its
    // release and would stay pressed.
    down(6, 550, 50);
    up(6, 550, 50);
    EXPECT_EQ(takeEvents(),
              (Events{"b:press", "b:release", "other:press", "other:release", "other:click"}));

    // Losing focus lets go of everything that is held.
    down(4, 50, 50);
    down(5, 550, 50);
    // The buttons are released in the order they were pressed, without clicks, and the pointers
    // are forgotten, so a late up event has nothing left to act on.
    ui.releaseAll();
    EXPECT_EQ(takeEvents(), (Events{"b:press", "other:press", "b:release", "other:release"}));
    EXPECT_EQ(ui.pressedBy(4), nullptr);
}

TEST_F(UiPointer, AButtonHiddenOrDestroyedWhileHeldIsHandledSafely) {
    Button& b = button("b", 0, 0, 100, 100);
    down(1, 50, 50);
    b.gameObject().setActive(false);
    // A release comes at the next dispatch or collect, so the button's flag cannot stick.
    DrawList list;
    ui.collect(list);
    EXPECT_EQ(takeEvents(), (Events{"b:press", "b:release"}));
    // The hold already ended in collect, so the real up must not send a second release.
    up(1, 50, 50);
    EXPECT_EQ(takeEvents(), Events{});

    b.gameObject().setActive(true);
    // The handler destroys the button in the middle of its own press event, so dispatch must not
    // touch the button once the handlers have run. From the next down on, the reference b is
    // dangling and must not be used here either.
    b.onPress.add([&] { world.destroy(&b.gameObject()); });  // outside a frame: freed at once
    down(2, 50, 50);
    up(2, 50, 50);
    // The press was logged before the button went. No release or click follows, as there is no
    // button left to send them.
    EXPECT_EQ(takeEvents(), Events{"b:press"});
    EXPECT_EQ(ui.pressedBy(2), nullptr);
    down(3, 50, 50);
    EXPECT_EQ(takeEvents(), Events{});
}

TEST_F(UiPointer, ADisabledButtonIsInTheWayButIgnoresPresses) {
    button("under", 0, 0, 100, 100);
    Button& b = button("b", 0, 0, 100, 100);
    b.interactable = false;
    down(1, 50, 50);
    // The press is neither counted nor held, so there is nothing to release later, and "under"
    // hears nothing because b still covers it.
    EXPECT_EQ(b.pressCount(), 0);
    EXPECT_EQ(ui.pressedBy(1), nullptr);
    up(1, 50, 50);
    EXPECT_EQ(takeEvents(), Events{});

    // Made non-interactable while held: the release still comes, the click does not.
    b.interactable = true;
    down(1, 50, 50);
    // A listener that heard the press must also hear the release, or its own state would stay
    // stuck. Only the click depends on the button being interactable when the finger lifts.
    b.interactable = false;
    up(1, 50, 50);
    EXPECT_EQ(takeEvents(), (Events{"b:press", "b:release"}));
}

TEST_F(UiPointer, PressesDeliveredInTheInputPhaseAreSeenByThatFramesPhysicsStep) {
    struct Reader : Component {
        bool* flag;
        std::vector<bool> seen;
        explicit Reader(bool* f) : flag(f) {}
        // Records the flag as the physics step sees it, which makes the order of input and physics
        // within a frame visible.
        void fixedUpdate() override { seen.push_back(*flag); }
    };
    bool held = false;
    Button& b = button("b", 0, 0, 100, 100);
    b.onPress.add([&] { held = true; });
    b.onRelease.add([&] { held = false; });
    auto& reader = world.createObject("reader").addComponent<Reader>(&held);
    std::vector<PointerEvent> queue;
    // Runs inside runFrame. The queue is cleared after dispatch so that an event is delivered in
    // one frame only.
    world.inputPhase = [&](World&) {
        for (const auto& e : queue) ui.dispatch(e);
        queue.clear();
    };
    // A frame exactly one fixed step long runs one physics step, so the two frames that carry
    // events leave one entry each.
    const float dt = world.time().fixedDeltaTime;
    world.runFrame(dt);  // the reader's first frame: no physics step for it yet
    queue.push_back({7, PointerPhase::Down, {50, 50}});
    world.runFrame(dt);
    queue.push_back({7, PointerPhase::Up, {50, 50}});
    world.runFrame(dt);
    // Input first gives true in the frame of the press and false in the frame of the release. If
    // physics ran before input, the same events would be seen a frame late, as false and then
    // true.
    EXPECT_EQ(reader.seen, (std::vector<bool>{true, false}));
}

}  // namespace
