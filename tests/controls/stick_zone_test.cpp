// The stick under the thumb: a floating stick's base goes where the thumb lands in its zone, a
// fixed one takes a touch near its base, left-handed puts the stick on the right, and whichever
// it is, the same thumb movement sets the same press flags.
#include <gtest/gtest.h>

#include <string>

#include "controls/play_options.h"
#include "controls/touch_controls.h"
#include "controls/ui.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "platform/joystick_control.h"
#include "presentation/layout_report.h"
#include "presentation/screen_layout.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using flagrunner::testing::Fingers;
using flagrunner::testing::Flags;
using flagrunner::testing::flagsOf;
using flagrunner::testing::GameHarness;

namespace {

engine::Vec2 centreOf(const engine::RectF& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

class Thumb {
  public:
    Thumb(GameHarness& g, bool floating, bool leftHanded) : g_(g), fingers_(g) {
        setPlayOptions({false, false, floating, leftHanded});
        g.frames(2);
    }
    ~Thumb() { setPlayOptions({false, false, false, false}); }
    void send(engine::PointerPhase phase, engine::Vec2 at) { fingers_.send(1, phase, at); }
    const GameLayout& layout() {
        return g_.find("Canvas")->getComponent<ScreenLayout>()->current();
    }
    engine::RectF base() {
        return g_.find("Joystick")->getComponent<engine::RectTransform>()->worldRect();
    }
    platform::JoystickControl& stick() { return *g_.ui().singleJoystick.get(); }

  private:
    GameHarness& g_;
    Fingers fingers_;
};

TEST(StickZone, AFloatingBaseFollowsTheThumbAndGoesBackWhenItLifts) {
    for (const bool leftHanded : {false, true}) {
        GameHarness g(1);
        Thumb t(g, true, leftHanded);
        ASSERT_TRUE(g.settings().isGameStart);
        const GameLayout& l = t.layout();
        const engine::RectF rest = t.base();
        const engine::RectF zone = l.stickZone;
        EXPECT_GT(zone.w * zone.h, 4 * rest.w * rest.h) << "the zone is the screen's near part";
        // The stick's side of the screen, the smoke button on the other.
        const float mid = l.controlArea.x + l.controlArea.w / 2;
        EXPECT_EQ(centreOf(rest).x < mid, !leftHanded);
        EXPECT_EQ(centreOf(l.smoke).x < mid, leftHanded);

        // Land well away from the drawn base: the base comes there and nothing steers yet.
        const engine::Vec2 land = centreOf(zone);
        t.send(engine::PointerPhase::Down, land);
        EXPECT_NEAR(centreOf(t.base()).x, land.x, 0.01f) << leftHanded;
        EXPECT_NEAR(centreOf(t.base()).y, land.y, 0.01f);
        EXPECT_EQ(t.stick().inputVector(), engine::Vec2{});
        t.send(engine::PointerPhase::Move, {land.x - 10, land.y - 60});
        g.physicsSteps(1);
        EXPECT_EQ(flagsOf(g.ui()), (Flags{false, true, false, false}));
        t.send(engine::PointerPhase::Up, {land.x - 10, land.y - 60});
        EXPECT_EQ(t.base().x, rest.x);
        EXPECT_EQ(t.base().y, rest.y);

        // A thumb landing at the zone's edge keeps the whole base on the screen.
        t.send(engine::PointerPhase::Down, {zone.x + 1, zone.y + 1});
        EXPECT_GE(t.base().x, zone.x - 0.01f);
        EXPECT_GE(t.base().y, zone.y - 0.01f);
        t.send(engine::PointerPhase::Up, {zone.x + 1, zone.y + 1});
    }
}

TEST(StickZone, AFixedStickTakesATouchBesideItsBaseMeasuredFromItsCentre) {
    GameHarness g(1);
    Thumb t(g, false, false);
    const engine::RectF rest = t.base();
    // 20 units right of the base's edge, level with its centre: steers right.
    const engine::Vec2 beside{rest.x + rest.w + 20, rest.y + rest.h / 2};
    t.send(engine::PointerPhase::Down, beside);
    g.physicsSteps(1);
    EXPECT_EQ(flagsOf(g.ui()), (Flags{false, false, false, true}));
    EXPECT_EQ(t.base().x, rest.x) << "a fixed base stays where it is drawn";
    t.send(engine::PointerPhase::Up, beside);
    // Far from the base, a touch is nobody's.
    t.send(engine::PointerPhase::Down, {rest.x + 3 * rest.w, rest.y + 2 * rest.h});
    EXPECT_EQ(t.stick().inputVector(), engine::Vec2{});
}

TEST(StickZone, TheSameThumbMovementSetsTheSameFlagsFloatingOrFixed) {
    const engine::Vec2 moves[] = {{30, 5}, {30, 70}, {-80, 60}, {-90, -100}, {4, 2}};
    auto run = [&](bool floating) {
        GameHarness g(1);
        Thumb t(g, floating, false);
        const engine::Vec2 start = centreOf(t.base());  // on the drawn centre: the same origin
        std::vector<Flags> seen;
        t.send(engine::PointerPhase::Down, start);
        for (const engine::Vec2& m : moves) {
            t.send(engine::PointerPhase::Move, {start.x + m.x, start.y + m.y});
            g.physicsSteps(1);
            seen.push_back(flagsOf(g.ui()));
        }
        return seen;
    };
    EXPECT_EQ(run(true), run(false));
}

TEST(StickZone, TheZoneIsListedApartFromTheTargets) {
    GameHarness g(1);
    Thumb t(g, true, false);
    const LayoutReport r = reportLayout(g.world());
    ASSERT_EQ(r.zones.size(), 1u);
    EXPECT_EQ(r.zones[0].name, "StickZone");
    for (const TouchTarget& target : r.targets) EXPECT_NE(target.name, "StickZone");
}

}  // namespace
