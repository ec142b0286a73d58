#pragma once
// Scenes that open the game's other screens at once, so that a layout report or a screenshot can
// look at them headless: "Menu" (play with the settings menu open), "GameOver" (play with the
// game-over panel up) and "Initials" (the title asking for a new high score's initials).

namespace engine {
class World;
}

namespace flagrunner {

void registerLayoutViews(engine::World& world);

}  // namespace flagrunner
