/*
 * Shows its object on kick() and counts updates, not seconds, until it hides it again.
 */
#include "presentation/screen_flash.h"

#include "engine/core/game_object.h"

namespace flagrunner {

void ScreenFlash::awake() {
    control = engine::refTo(this);
}

void ScreenFlash::kick() {
    left_ = kFrames;
    gameObject().setActive(true);
}

void ScreenFlash::update() {
    if (left_ > 0 && --left_ == 0) gameObject().setActive(false);
}

}  // namespace flagrunner
