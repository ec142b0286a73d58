#pragma once
// The title scene "Start": title art, the high score, the start button and the loading bar.

namespace engine {
class World;
}

namespace flagrunner {

void registerStartScene(engine::World& world);
// Creates the title's objects (the scene "Start" without its registration).
void buildStartScene(engine::World& world);

}  // namespace flagrunner
