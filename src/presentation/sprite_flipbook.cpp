#include "presentation/sprite_flipbook.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

namespace flagrunner {

namespace {
constexpr float kFadeStart = 0.7f;  // share of a pop-up's life before it starts to fade
}

void SpriteFlipbook::start() {
    update();
}

void SpriteFlipbook::update() {
    if (frames.empty()) return;
    elapsed_ += time().deltaTime;
    auto index = static_cast<std::size_t>(elapsed_ * framesPerSecond);
    if (index >= frames.size()) {
        if (destroyWhenDone) {
            world().destroy(&gameObject());
            return;
        }
        index = loop ? index % frames.size() : frames.size() - 1;
    }
    if (index == shown_) return;
    shown_ = index;
    if (auto* renderer = gameObject().getComponent<engine::SpriteRenderer>())
        renderer->sprite = frames[index];
}

void PopUpRise::start() {
    startY_ = gameObject().position().y;
}

void PopUpRise::update() {
    elapsed_ += time().deltaTime;
    const float t = std::min(1.0f, elapsed_ / lifetime);
    engine::Vec3 p = gameObject().position();
    const float eased = 1 - (1 - t) * (1 - t);
    gameObject().setPosition({p.x, startY_ + riseUnits * eased, p.z});
    if (auto* renderer = gameObject().getComponent<engine::SpriteRenderer>())
        renderer->color.a =
            t < kFadeStart ? 1 : std::max(0.0f, 1 - (t - kFadeStart) / (1 - kFadeStart));
}

}  // namespace flagrunner
