/*
 * Steps the sprite through the turn as a routine and rotates the object only at the end.
 */
#include "presentation/turn_frames.h"

#include "engine/render/sprite_renderer.h"

namespace flagrunner {

// The frames are taken by value because the routine goes on after the caller's list may be gone.
engine::Routine playTurn(engine::GameObject& car, engine::SpriteRenderer* renderer,
                         std::vector<const engine::Sprite*> frames, float frameTime,
                         const engine::Sprite* resting, float angle) {
    for (const engine::Sprite* frame : frames) {
        if (renderer) renderer->sprite = frame;
        co_await engine::WaitForSeconds{frameTime};
    }
    if (renderer) renderer->sprite = resting;
    car.setRotation(angle);
}

}  // namespace flagrunner
