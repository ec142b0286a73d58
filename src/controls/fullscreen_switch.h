#pragma once
// FullscreenSwitch: the settings menu's FULLSCREEN toggle. It shows whether the game fills the
// screen (also after F11 or the browser's own controls change it) and asks for the other state
// when the player flips it: the window on the desktop, the page in the browser.

#include "engine/core/component.h"

namespace flagrunner {

class FullscreenSwitch : public engine::Component {
  public:
    void awake() override;
    void update() override;
};

}  // namespace flagrunner
