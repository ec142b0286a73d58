/*
 * Watches which car Move::control points to and restarts an age counter when it changes; the age
 * drives the sprite's alpha, so 0.1 seconds in it is 0.25.
 */
#include "presentation/car_fade_in.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "player/move.h"

namespace flagrunner {

void CarFadeIn::update() {
    Move* move = Move::control.get();
    const engine::GameObject* car = move ? &move->gameObject() : nullptr;
    if (car != car_) {
        // Losing the car also resets the age.
        car_ = car;
        age_ = 0;
    }
    if (!move || age_ >= kSeconds) return;
    age_ += world().time().deltaTime;
    if (auto* renderer = move->gameObject().getComponent<engine::SpriteRenderer>())
        renderer->color.a = std::min(1.0f, age_ / kSeconds);
}

}  // namespace flagrunner
