/*
 * Keeps its object active for a counted number of game frames after a kick, then deactivates it.
 */
#include "presentation/screen_flash.h"

#include "controls/play_options.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace flagrunner {

void ScreenFlash::awake() {
    control = engine::refTo(this);
}

void ScreenFlash::kick() {
    if (playOptions().reducedMotion) return;
    // A kick during a flash restarts the count instead of adding to it.
    left_ = kFrames;
    gameObject().setActive(true);
}

void ScreenFlash::update() {
    if (time().deltaTime <= 0) return;  // frames of game time: held under the menu
    if (left_ > 0 && --left_ == 0) gameObject().setActive(false);
}

}  // namespace flagrunner
