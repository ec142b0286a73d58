#pragma once

#include "engine/core/component.h"

namespace flagrunner {

// Blinks its image black and grey (the player's marker).
class flashCar : public engine::Component {
  public:
    void update() override;

  private:
    float time_ = 0;
};

}  // namespace flagrunner
