#pragma once
// A car's turn as its sprite shows it: a few in-between frames, each held for a moment, then the
// resting sprite at the new heading. The player's car and the red cars turn the same way.

#include <initializer_list>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace engine {
struct Sprite;
class SpriteRenderer;
}  // namespace engine

namespace flagrunner {

// Shows each of `frames` for `frameTime` seconds, then `resting` with the object turned to
// `angle` (degrees). Start it on the car's own component so that it ends with the car.
engine::Routine playTurn(engine::GameObject& car, engine::SpriteRenderer* renderer,
                         std::vector<const engine::Sprite*> frames, float frameTime,
                         const engine::Sprite* resting, float angle);

}  // namespace flagrunner
