#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace flagrunner {

// The grey of the blink: light enough to stand out from the radar's panel as black does.
inline constexpr engine::Color kMarkerGrey{0.8f, 0.8f, 0.8f, 1};

// Blinks its image black and grey (the player's marker).
class flashCar : public engine::Component {
  public:
    void update() override;

  private:
    float time_ = 0;
};

}  // namespace flagrunner
