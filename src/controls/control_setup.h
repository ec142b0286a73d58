#pragma once
// ControlSetup: sits on the joystick toggle of the settings menu. Its change notification picks
// the control scheme: on means the joystick, off the control pad.

#include "engine/core/component.h"

namespace flagrunner {

class ControlSetup : public engine::Component {
  public:
    void setupControl();
};

}  // namespace flagrunner
