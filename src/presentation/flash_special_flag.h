#pragma once

#include "engine/core/component.h"

namespace flagrunner {

// Blinks its image's alpha on and off (the special flag's marker).
class flashSFlag : public engine::Component {
  public:
    void update() override;

  private:
    float time_ = 0;
};

}  // namespace flagrunner
