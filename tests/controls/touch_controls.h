#pragma once
// What the on-screen controls' tests share: the press flags the controls set, and fingers that
// press the interface as the front end hands it touches (straight to its UiSystem), in canvas
// units.

#include <cstdint>
#include <ostream>
#include <string>

#include "controls/ui.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "scenes/game_harness.h"

namespace flagrunner::testing {

struct Flags {
    bool up, down, left, right;
    bool operator==(const Flags&) const = default;
};

inline Flags flagsOf(const UI& ui) {
    return {ui.isPressUp, ui.isPressDown, ui.isPressLeft, ui.isPressRight};
}

inline std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "{up " << f.up << ", down " << f.down << ", left " << f.left << ", right "
              << f.right << "}";
}

class Fingers {
  public:
    explicit Fingers(GameHarness& g) : g_(g) {}

    void send(std::int64_t finger, engine::PointerPhase phase, engine::Vec2 at) {
        g_.world().service<engine::UiSystem>()->dispatch(engine::PointerEvent{finger, phase, at});
    }
    void press(std::int64_t finger, engine::Vec2 at) {
        send(finger, engine::PointerPhase::Down, at);
    }
    void drag(std::int64_t finger, engine::Vec2 at) {
        send(finger, engine::PointerPhase::Move, at);
    }
    void lift(std::int64_t finger, engine::Vec2 at) { send(finger, engine::PointerPhase::Up, at); }
    void click(engine::Vec2 at) {
        press(9, at);
        lift(9, at);
    }
    // The centre of a widget.
    engine::Vec2 centreOf(const std::string& name) {
        const engine::RectF r = g_.find(name)->getComponent<engine::RectTransform>()->worldRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    engine::Vec2 stickCentre() { return centreOf("Joystick"); }

  private:
    GameHarness& g_;
};

}  // namespace flagrunner::testing
