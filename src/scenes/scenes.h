#pragma once
// The app's scenes, registered with the world by name.

namespace engine {
class World;
}

// Registers every scene of the app.
void registerScenes(engine::World& world);

// "Demo": a camera, a turning car and an interface with a title and a press counter; shown
// until the game's own scenes exist.
void registerDemoScene(engine::World& world);
