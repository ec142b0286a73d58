#pragma once
// ExtraCarCallout: EXTRA CAR over the maze when the score earns a car (the award plays its own
// sound). It watches the spare cars: only the award adds one.

#include "engine/core/component.h"

namespace flagrunner {

class Card;

class ExtraCarCallout : public engine::Component {
  public:
    static constexpr const char* kText = "EXTRA CAR";
    static constexpr float kSeconds = 1.6f;
    Card* card = nullptr;
    void update() override;

  private:
    int lives_ = -1;
};

}  // namespace flagrunner
