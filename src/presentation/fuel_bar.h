#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace flagrunner {

// Gauge colours.
inline constexpr engine::Color kFuelYellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr engine::Color kFuelRed{1, 0, 0, 1};

// The fuel gauge: one layout unit of width per unit of fuel, red when low.
class FuelBar : public engine::Component {
  public:
    void update() override;
};

}  // namespace flagrunner
