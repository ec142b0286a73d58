#pragma once
// KeyboardControls: what desktop and browser players expect besides touch. Arrow keys, WASD, a
// gamepad's d-pad or stick press and release the same flags as the pad buttons; space or the
// pad's south button is the smoke button; Escape or Start opens and closes the settings menu.
// In the menu the directions move its focus, Enter, space or south press the focused row, and
// Escape or east close it. Losing the window's focus, going to the background or losing the
// gamepad opens the menu, so the game pauses. While the full-screen ad is up, Escape or east
// close it and nothing else reacts.

#include <array>

#include "engine/core/component.h"

namespace flagrunner {

class KeyboardControls : public engine::Component {
  public:
    // Before the frame's physics steps, so a key acts in the same step a touch would.
    void inputUpdate() override;

  private:
    std::array<bool, 4> held_{};     // up, down, left, right as pressed on the UI
    std::array<bool, 4> rawHeld_{};  // the same as held on the keys, menu or not
    bool smokeHeld_ = false;
};

}  // namespace flagrunner
