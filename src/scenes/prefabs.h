#pragma once
// The game's templates, registered with the world by resource path: the cars, the flags, the
// rock, the smoke puff, the explosion and the score pop-ups.

namespace engine {
class World;
}

namespace flagrunner {

void registerPrefabs(engine::World& world);

}  // namespace flagrunner
