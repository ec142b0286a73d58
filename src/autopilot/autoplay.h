#pragma once
// Autoplay: the game plays itself. A persistent object carries the autopilot across scene
// loads; on the title screen it presses start after a short pause, in the play scene the
// autopilot drives, and after game over the title starts the next game. The player's stored
// high score is left alone: autoplay plays on a scratch copy of the preferences.

#include <memory>

#include "engine/core/component.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace flagrunner {

class ScratchPrefs;

class AutoplayDirector : public engine::Component {
  public:
    static constexpr const char* kObjectName = "Autoplay";
    static constexpr float kTitlePause = 1.0f;  // seconds the title shows before the next game

    AutoplayDirector();
    ~AutoplayDirector() override;
    void awake() override;
    void update() override;

    int gamesStarted() const { return gamesStarted_; }
    // No more games are started once this many were (0: no end), so that a run of one game
    // waits on the title for its submission instead of playing a second.
    int gamesToStart = 0;

  private:
    void giveInitials();

    std::unique_ptr<ScratchPrefs> prefs_;
    float titleSeconds_ = 0;
    int gamesStarted_ = 0;
};

// Creates the autoplay object (once; later calls return the same object) and turns the title's
// demo off.
engine::GameObject& startAutoplay(engine::World& world);

}  // namespace flagrunner
