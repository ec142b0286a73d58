#pragma once
// The play scene "Game": the camera, the game controller, the sound manager, and the interface
// (HUD with radar, on-screen controls, message panels, settings menu).

namespace engine {
class World;
}

namespace flagrunner {

void registerGameScene(engine::World& world);
// Builds the scene's objects into the world (what loading "Game" does after its load steps).
void buildGameScene(engine::World& world);

}  // namespace flagrunner
