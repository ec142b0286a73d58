#pragma once
// PlayOptionSwitch: a settings menu toggle bound to one of the play options. It shows the option
// in force and sets it when the player flips it.

#include "controls/play_options.h"
#include "engine/core/component.h"

namespace flagrunner {

class PlayOptionSwitch : public engine::Component {
  public:
    bool PlayOptions::*option = nullptr;

    void awake() override;
    void update() override;
};

}  // namespace flagrunner
