#pragma once
// OnlineScoresSwitch: the settings menu's ONLINE SCORES toggle, off until the player turns it on.
// It shows the choice in force (also one the command line made for this run) and stores the
// player's.

#include "engine/core/component.h"

namespace flagrunner {

class OnlineScoresSwitch : public engine::Component {
  public:
    void awake() override;
    void update() override;
};

}  // namespace flagrunner
