/*
 * Derives the frame from total elapsed time, so a slow update skips sprites instead of lengthening
 * the play.
 */
#include "presentation/sprite_flipbook.h"

#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

namespace flagrunner {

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
        // With four frames, index 6 becomes 2 in a loop, while a single play stays on frame 3.
        index = loop ? index % frames.size() : frames.size() - 1;
    }
    if (index == shown_) return;
    shown_ = index;
    if (auto* renderer = gameObject().getComponent<engine::SpriteRenderer>())
        renderer->sprite = frames[index];
}

}  // namespace flagrunner
