/*
 * Toggles the image's alpha each time 0.3 seconds have built up, then restarts the count; a partly
 * transparent image becomes fully opaque first.
 */
#include "presentation/flash_special_flag.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"

namespace flagrunner {

namespace {
constexpr float kSpecialFlagBlink = 0.3f;
}  // namespace

void flashSFlag::update() {
    time_ += time().deltaTime;
    if (time_ < kSpecialFlagBlink) return;
    if (auto* image = gameObject().getComponent<engine::Image>())
        image->color.a = image->color.a != 1 ? 1 : 0;
    time_ = 0;
}

}  // namespace flagrunner
