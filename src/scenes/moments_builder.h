#pragma once
// The play scene's effects and moment cards: the crash's shake, flash and debris, the new car's
// fade, the round card, the call-outs, the fuel tally, the READY card, the high-score flash, the
// stunned cars' stars and the fade-in from black.

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace flagrunner {

// Builds the cards in `mazeOverlay`, a node covering the maze view, and the rest in the world.
// Call after the HUD (its HI-SCORE label flashes) and the camera exist; the fuel tally tells the
// round clear's count (`roundClearPanel` shown) from the lucky flag's.
void buildMoments(engine::World& w, engine::GameObject* mazeOverlay,
                  engine::GameObject* roundClearPanel);

// Makes room on the game-over panel for the final score and the high score, and shows them.
void addGameOverScores(engine::World& w, engine::GameObject& panel);

// The click of the service switch on every button and toggle under `root`, when the player
// clicks it (not when code sets a toggle).
void addClickSounds(engine::GameObject& root);

// A full-canvas black image that fades the scene in; build it last so that it covers all.
void buildSceneFade(engine::World& w, engine::GameObject* canvas);

}  // namespace flagrunner
