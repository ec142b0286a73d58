#pragma once
// Attract mode: as arcade machines do, the title screen plays a demo game by itself after a
// while without input. The autopilot drives it; any key, click or touch ends it and returns to
// the title. A demo never writes the player's high score: it plays on a scratch copy of the
// preferences, and the player's are back in place before the title is built again.

#include "engine/core/component.h"

namespace engine {
class Input;
}

namespace flagrunner {

// A world service that turns the demo off (autoplay and replays play their own games).
struct AttractModeSwitch {
    explicit AttractModeSwitch(bool on) : enabled(on) {}
    bool enabled = true;
};

// On the title screen: counts idle seconds and starts the demo.
class AttractMode : public engine::Component {
  public:
    // Soon enough that a player who put the phone down sees the game play, not a still screen.
    static constexpr float kIdleSeconds = 12;

    void update() override;
    float idleSeconds() const { return idle_; }

  private:
    float idle_ = 0;
};

// Whether the player did anything this frame: a key, a gamepad button or a press on the screen.
bool anyPlayerInput(const engine::Input& input);

}  // namespace flagrunner
