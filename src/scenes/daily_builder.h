#pragma once
// The title's panel after a daily run (its result, the rank, SHARE).

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace flagrunner {

// Builds it when a daily run has just ended; nothing otherwise.
void buildDailyResult(engine::World& w, engine::GameObject* canvas);

}  // namespace flagrunner
