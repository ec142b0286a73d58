#pragma once
// changeSize: sits on the control-size slider of the settings menu. It shows the current size
// when the menu's scene starts, and its change notification resizes the on-screen control.

#include "engine/core/component.h"

namespace flagrunner {

class changeSize : public engine::Component {
  public:
    void start() override;
    void changeJoystickSize();
};

}  // namespace flagrunner
