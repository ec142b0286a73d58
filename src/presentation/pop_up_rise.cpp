/*
 * Moves the object up from its starting height and fades its sprite, both driven by the share of
 * the lifetime that has passed.
 */
#include "presentation/pop_up_rise.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"

namespace flagrunner {

namespace {
constexpr float kFadeStart = 0.7f;  // share of a pop-up's life before it starts to fade
}

void PopUpRise::start() {
    startY_ = gameObject().position().y;
}

void PopUpRise::update() {
    elapsed_ += time().deltaTime;
    const float t = std::min(1.0f, elapsed_ / lifetime);
    engine::Vec3 p = gameObject().position();
    // Fast at first, then slowing: halfway through, eased is 0.75, so 0.45 of the default 0.6
    // units is done.
    const float eased = 1 - (1 - t) * (1 - t);
    gameObject().setPosition({p.x, startY_ + riseUnits * eased, p.z});
    // Opaque until t = 0.7, then linear to zero: t = 0.85 gives an alpha of about 0.5.
    if (auto* renderer = gameObject().getComponent<engine::SpriteRenderer>())
        renderer->color.a =
            t < kFadeStart ? 1 : std::max(0.0f, 1 - (t - kFadeStart) / (1 - kFadeStart));
}

}  // namespace flagrunner
