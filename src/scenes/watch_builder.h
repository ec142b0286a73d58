#pragma once
// The speed bar of a recorded game being watched (WatchBar), built into a scene's canvas when
// the world plays a recording back.

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace flagrunner {

void buildWatchBar(engine::World& w, engine::GameObject* canvas);

}  // namespace flagrunner
