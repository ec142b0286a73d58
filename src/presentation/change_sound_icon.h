#pragma once
// changeSoundIcon: keeps the sound icon's picture in step with the sound switch.

#include "engine/core/component.h"

namespace flagrunner {

class changeSoundIcon : public engine::Component {
  public:
    void update() override;
};

}  // namespace flagrunner
