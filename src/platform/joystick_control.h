#pragma once
// JoystickControl: the on-screen joystick. A finger pressed on its base drags the knob (the
// object's first child) within the base; the input vector points from the base's centre to the
// knob, x to the right and y up, each component in -1..1, and is (0, 0) while untouched.
//
// After the widget has been moved or rescaled, reset() takes its new place and size as the
// resting geometry that the vector is measured against.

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

    void awake() override;

  protected:
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerMove(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e, bool over) override;

  private:
    void follow(engine::Vec2 canvasPoint);
    void release();

    engine::Ref<engine::RectTransform> base_;
    engine::Ref<engine::RectTransform> knob_;
    engine::Vec2 resting_;
    engine::Vec2 centre_;  // the base's centre, canvas units
    float reach_ = 0;      // the knob's travel, canvas units
    engine::Vec2 input_;
    std::int64_t finger_ = -1;  // the pointer steering, when several touch the base
};

}  // namespace flagrunner::platform
