#include "engine/ui/button.h"

#include <memory>

#include "engine/core/game_object.h"

namespace engine {

void Button::onPointerDown(const PointerEvent&) {
    // Presses of a widget that is not interactable are swallowed (still counted, so that the
    // release balances). A press sent before it stopped being interactable still gets its release.
    if (interactable && !pressSent_) {
        pressSent_ = true;
        onPress.invoke();
    }
}

void Button::onPointerUp(const PointerEvent&, bool over) {
    // A handler may destroy this button; the life token says whether `this` is still usable.
    std::shared_ptr<LifeToken> life = gameObject().lifeToken();
    if (pressCount() == 0 && pressSent_) {
        pressSent_ = false;
        onRelease.invoke();
    }
    if (life->alive && over && interactable) onClick.invoke();
}

void Button::activate() {
    if (!interactable || pressSent_) return;  // a finger already holds it
    std::shared_ptr<LifeToken> life = gameObject().lifeToken();
    onPress.invoke();
    if (life->alive) onRelease.invoke();
    if (life->alive) onClick.invoke();
}

void Button::styleImage(ImageLook& look) const {
    Selectable::styleImage(look);
    if (!interactable || !isPressed()) return;
    if (pressedSprite) {
        look.sprite = pressedSprite;
    } else {
        look.tint = multiply(look.tint, pressedTint);
    }
}

}  // namespace engine
