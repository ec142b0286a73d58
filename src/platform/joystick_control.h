#pragma once
// JoystickControl: the on-screen joystick. A finger pressed on its base drags the knob (the
// object's first child) within the base; the input vector points from the base's centre to the
// knob, x to the right and y up, each component in -1..1, and is (0, 0) while untouched.
//
// After the widget has been moved or rescaled, reset() takes its new place and size as the
// resting geometry that the vector is measured against.
//
// Floating, the base goes to where a finger lands (a finger on the stick's zone, StickZone, or
// on the base itself), so the vector is measured from the thumb's own first place, and back to
// its resting place when the finger lifts. Fixed, it is measured from the drawn base.

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace engine {
class RectTransform;
}

namespace flagrunner::platform {

class JoystickControl : public engine::Selectable {
  public:
    // How far the knob's centre may travel from the base's centre, as a share of the base's
    // half-width, and the share of that travel a finger must cover before the stick counts.
    static constexpr float kTravel = 0.6f;
    static constexpr float kDeadZone = 0.15f;

    engine::Vec2 inputVector() const { return input_; }
    // Holds the stick at `v` (each component -1..1) as a finger would; (0, 0) lets it go. For
    // replays, which feed back what a finger did.
    void drive(engine::Vec2 v);

    // Re-reads the base (own object) and knob (first child) pictures, brings the base to the
    // front, and records its lower-right corner in canvas units as the resting position, moving
    // the pivot there without moving the base.
    void reset();
    engine::Vec2 restingPosition() const { return resting_; }
    // The base's centre now (canvas units): its resting place, or where a floating press put it.
    engine::Vec2 centre() const { return centre_; }

    // Whether the base follows a finger's first touch; the game sets it from the player's choice.
    bool floating = false;
    // Where a floating base may go (canvas units): its centre stays where the whole base fits.
    void setBounds(const engine::RectF& canvasRect) { bounds_ = canvasRect; }

    // A finger's press, drag and lift, from the base or from its zone.
    void press(std::int64_t pointerId, engine::Vec2 canvasPoint);
    void drag(std::int64_t pointerId, engine::Vec2 canvasPoint);
    void lift(std::int64_t pointerId);

    void awake() override;

  protected:
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerMove(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e, bool over) override;

  private:
    void follow(engine::Vec2 canvasPoint);
    void release();
    void moveBaseTo(engine::Vec2 canvasCentre);

    engine::Ref<engine::RectTransform> base_;
    engine::Ref<engine::RectTransform> knob_;
    engine::Vec2 resting_;
    engine::Vec2 centre_;      // the base's centre, canvas units
    engine::Vec2 restCentre_;  // and where it rests
    engine::Vec2 restAnchored_;
    engine::RectF bounds_;
    float reach_ = 0;  // the knob's travel, canvas units
    engine::Vec2 input_;
    bool held_ = false;
    std::int64_t finger_ = -1;  // the pointer steering, when several touch the base
};

}  // namespace flagrunner::platform
