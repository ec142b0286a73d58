#pragma once
// StartKeys: the title screen's start control for keys and a gamepad. Enter, space, the pad's
// south button or Start start a game, as a tap on START does; while the full-screen ad is up,
// Escape or east close it instead.

#include "engine/core/component.h"

namespace flagrunner {

class StartKeys : public engine::Component {
  public:
    void update() override;
};

}  // namespace flagrunner
