/*
 * Passes pointer events on the zone to the joystick, which itself decides which finger to follow;
 * with no stick set, they are dropped.
 */
#include "platform/stick_zone.h"

namespace flagrunner::platform {

void StickZone::onPointerDown(const engine::PointerEvent& e) {
    if (JoystickControl* s = stick.get()) s->press(e.pointerId, e.position);
}

void StickZone::onPointerMove(const engine::PointerEvent& e) {
    if (JoystickControl* s = stick.get()) s->drag(e.pointerId, e.position);
}

void StickZone::onPointerUp(const engine::PointerEvent& e, bool) {
    if (JoystickControl* s = stick.get()) s->lift(e.pointerId);
}

}  // namespace flagrunner::platform
