/*
 * Counts the pointers holding a widget and forwards their events to the hooks that widgets
 * override; a move or release that finds no holder goes no further.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void Selectable::awake() {
    if (!gameObject().getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
}

void Selectable::pointerDown(const PointerEvent& e) {
    ++pressCount_;
    onPointerDown(e);
}

void Selectable::pointerMove(const PointerEvent& e) {
    if (pressCount_ > 0) onPointerMove(e);
}

void Selectable::pointerUp(const PointerEvent& e, bool over) {
    // A release without a matching press must not take the count below zero.
    if (pressCount_ == 0) return;
    --pressCount_;
    onPointerUp(e, over);
}

void Selectable::styleImage(ImageLook& look) const {
    if (!interactable) look.tint = multiply(look.tint, disabledTint);
}

}  // namespace engine
