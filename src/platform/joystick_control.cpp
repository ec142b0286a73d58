/*
 * Turns one finger's movement into a direction vector and moves the knob to match. reset() records
 * the resting geometry first; press() then claims a pointer, drag() steers through follow(), and
 * lift() ends in release(). Positions are kept in canvas units and divided by the scale only when
 * written to a RectTransform.
 */
#include "platform/joystick_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace flagrunner::platform {

void JoystickControl::awake() {
    Selectable::awake();
    reset();
}

void JoystickControl::reset() {
    engine::GameObject& self = gameObject();
    auto* base = self.getComponent<engine::RectTransform>();
    engine::GameObject* knobObject = self.children().empty() ? nullptr : self.children().front();
    auto* knob = knobObject ? knobObject->getComponent<engine::RectTransform>() : nullptr;
    // Leaves the earlier geometry as it was; if none was ever recorded, reach_ is still 0 and
    // follow() ignores touches.
    if (!base || !knob || !self.getComponent<engine::Image>() ||
        !knobObject->getComponent<engine::Image>())
        return;
    base_ = engine::refTo(base);
    knob_ = engine::refTo(knob);

    base->setAsLastSibling();
    const engine::RectF r = base->worldRect();
    resting_ = {r.x + r.w, r.y};
    base->setPivot({1, 0}, true);

    // Read after the pivot change, because the anchored position is relative to the pivot.
    restAnchored_ = base->anchoredPosition;
    centre_ = restCentre_ = {r.x + r.w / 2, r.y + r.h / 2};
    // A base 200 wide gives a reach of 100 * 0.6 = 60.
    reach_ = r.w / 2 * kTravel;
    release();
}

void JoystickControl::press(std::int64_t pointerId, engine::Vec2 canvasPoint) {
    if (held_) return;  // a second finger does not take over
    held_ = true;
    finger_ = pointerId;
    // Before follow(), so that the offset is measured from the new centre and starts at zero
    // unless the bounds held the base back.
    if (floating) moveBaseTo(canvasPoint);
    follow(canvasPoint);
}

void JoystickControl::drag(std::int64_t pointerId, engine::Vec2 canvasPoint) {
    if (held_ && pointerId == finger_) follow(canvasPoint);
}

void JoystickControl::lift(std::int64_t pointerId) {
    if (held_ && pointerId == finger_) release();
}

void JoystickControl::moveBaseTo(engine::Vec2 c) {
    auto* base = base_.get();
    if (!base) return;
    const engine::RectF r = base->worldRect();
    const float halfW = r.w / 2, halfH = r.h / 2;
    // Clamped only if the base fits, as std::clamp needs its low limit no higher than its high
    // one. A base 100 wide in bounds from 0 to 400 keeps its centre within 50 to 350.
    if (bounds_.w >= r.w && bounds_.h >= r.h) {
        c.x = std::clamp(c.x, bounds_.x + halfW, bounds_.x + bounds_.w - halfW);
        c.y = std::clamp(c.y, bounds_.y + halfH, bounds_.y + bounds_.h - halfH);
    }
    // anchoredPosition is in the parent's units; the offset from rest is in canvas units.
    const engine::GameObject* parent = gameObject().parent();
    const auto* parentRect = parent ? parent->getComponent<engine::RectTransform>() : nullptr;
    const engine::Vec2 scale = parentRect ? parentRect->lossyScale() : engine::Vec2{1, 1};
    if (!(scale.x > 0) || !(scale.y > 0)) return;
    base->anchoredPosition = {restAnchored_.x + (c.x - restCentre_.x) / scale.x,
                              restAnchored_.y + (c.y - restCentre_.y) / scale.y};
    centre_ = c;
}

void JoystickControl::onPointerDown(const engine::PointerEvent& e) {
    press(e.pointerId, e.position);
}

void JoystickControl::onPointerMove(const engine::PointerEvent& e) {
    drag(e.pointerId, e.position);
}

void JoystickControl::onPointerUp(const engine::PointerEvent& e, bool) {
    lift(e.pointerId);
}

void JoystickControl::follow(engine::Vec2 canvasPoint) {
    if (!(reach_ > 0)) return;
    engine::Vec2 offset{(canvasPoint.x - centre_.x) / reach_, (canvasPoint.y - centre_.y) / reach_};
    const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    if (length > 1) offset = {offset.x / length, offset.y / length};
    // The dead zone silences only the input; the knob still follows. With a reach of 60, movement
    // under 9 units reads as (0, 0).
    input_ = length < kDeadZone ? engine::Vec2{} : offset;
    if (knob_) {
        // The knob's parent is the base; its local space is in the base's unscaled units.
        const engine::Vec2 scale = base_ ? base_->lossyScale() : engine::Vec2{1, 1};
        const engine::Vec2 knobAt{offset.x * reach_ / scale.x, offset.y * reach_ / scale.y};
        knob_->anchorMin = knob_->anchorMax = {0.5f, 0.5f};
        knob_->anchoredPosition = knobAt;
    }
}

// Goes through follow() without claiming a pointer, so the dead zone and the unit circle apply
// here too: (1, 1) comes out as about (0.71, 0.71).
void JoystickControl::drive(engine::Vec2 v) {
    if (v == engine::Vec2{}) {
        release();
        return;
    }
    follow({centre_.x + v.x * reach_, centre_.y + v.y * reach_});
}

void JoystickControl::release() {
    held_ = false;
    finger_ = -1;
    input_ = {};
    // Only a base that a floating press has moved needs putting back.
    if (centre_ != restCentre_) {
        if (auto* base = base_.get()) base->anchoredPosition = restAnchored_;
        centre_ = restCentre_;
    }
    if (knob_) {
        knob_->anchorMin = knob_->anchorMax = {0.5f, 0.5f};
        knob_->anchoredPosition = {};
    }
}

}  // namespace flagrunner::platform
