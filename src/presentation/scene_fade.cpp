/*
 * Adds up unscaled time, turns it into the image's alpha and switches its own object off at the
 * end.
 */
#include "presentation/scene_fade.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"

namespace flagrunner {

void SceneFade::update() {
    age_ += world().time().unscaledDeltaTime;
    // At 0.1 s the alpha is 0.6.
    if (auto* image = gameObject().getComponent<engine::Image>())
        image->color.a = std::clamp(1 - age_ / kSeconds, 0.0f, 1.0f);
    if (age_ >= kSeconds) gameObject().setActive(false);
}

}  // namespace flagrunner
