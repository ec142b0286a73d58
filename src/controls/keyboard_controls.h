#pragma once
// KeyboardControls: what desktop and browser players expect besides touch. Arrow keys, WASD, a
// gamepad's d-pad or stick press and release the same flags as the pad buttons; space or the
// pad's south button is the smoke button; Escape or Start opens and closes the settings menu;
// losing the window's focus or going to the background opens the menu, so the game pauses.

#include <array>

#include "engine/core/component.h"

namespace flagrunner {

class KeyboardControls : public engine::Component {
  public:
    // Before the frame's physics steps, so a key acts in the same step a touch would.
    void inputUpdate() override;

  private:
    std::array<bool, 4> held_{};  // up, down, left, right as last seen
    bool smokeHeld_ = false;
};

}  // namespace flagrunner
