/*
 * Turns pointer positions into a stick vector by dividing their offset from the base's centre by
 * the knob's reach. reset() has to record that geometry first; until it finds both pictures, the
 * reach stays 0 and follow() does nothing. Pointer events and drive() share follow(), and
 * release() undoes it.
 */
#include "platform/joystick_control.h"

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
    if (!base || !knob || !self.getComponent<engine::Image>() ||
        !knobObject->getComponent<engine::Image>())
        return;
    base_ = engine::refTo(base);
    knob_ = engine::refTo(knob);

    base->setAsLastSibling();
    const engine::RectF r = base->worldRect();
    resting_ = {r.x + r.w, r.y};
    base->setPivot({1, 0}, true);

    centre_ = {r.x + r.w / 2, r.y + r.h / 2};
    // A base 200 units wide gives a reach of 100 * 0.6 = 60.
    reach_ = r.w / 2 * kTravel;
    release();
}

void JoystickControl::onPointerDown(const engine::PointerEvent& e) {
    // -1 stands for no finger, so pointer ids must be zero or more.
    if (finger_ >= 0) return;  // a second finger on the base does not take over
    finger_ = e.pointerId;
    follow(e.position);
}

void JoystickControl::onPointerMove(const engine::PointerEvent& e) {
    if (e.pointerId == finger_) follow(e.position);
}

void JoystickControl::onPointerUp(const engine::PointerEvent& e, bool) {
    if (e.pointerId == finger_) release();
}

void JoystickControl::follow(engine::Vec2 canvasPoint) {
    if (!(reach_ > 0)) return;
    engine::Vec2 offset{(canvasPoint.x - centre_.x) / reach_, (canvasPoint.y - centre_.y) / reach_};
    const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    if (length > 1) offset = {offset.x / length, offset.y / length};
    // The dead zone clears only the input, while the knob still follows. With a reach of 60, a
    // finger 6 units out gives no input, and one 12 units out gives 0.2.
    input_ = length < kDeadZone ? engine::Vec2{} : offset;
    if (knob_) {
        // The knob's parent is the base; its local space is in the base's unscaled units.
        const engine::Vec2 scale = base_ ? base_->lossyScale() : engine::Vec2{1, 1};
        const engine::Vec2 knobAt{offset.x * reach_ / scale.x, offset.y * reach_ / scale.y};
        knob_->anchorMin = knob_->anchorMax = {0.5f, 0.5f};
        knob_->anchoredPosition = knobAt;
    }
}

void JoystickControl::drive(engine::Vec2 v) {
    if (v == engine::Vec2{}) {
        release();
        return;
    }
    // Scales `v` up to a canvas point, which follow() divides back, so replayed input gets the
    // same clamp and dead zone.
    follow({centre_.x + v.x * reach_, centre_.y + v.y * reach_});
}

void JoystickControl::release() {
    finger_ = -1;
    input_ = {};
    if (knob_) {
        knob_->anchorMin = knob_->anchorMax = {0.5f, 0.5f};
        knob_->anchoredPosition = {};
    }
}

}  // namespace flagrunner::platform
