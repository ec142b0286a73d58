#pragma once

#include "engine/core/component.h"

namespace flagrunner {

// Lifts a score pop-up a little and fades it out over its short life.
class PopUpRise : public engine::Component {
  public:
    float riseUnits = 0.6f;
    float lifetime = 2;

    void start() override;
    void update() override;

  private:
    float elapsed_ = 0;
    float startY_ = 0;
};

}  // namespace flagrunner
