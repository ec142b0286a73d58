#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/find_cache.h"

namespace flagrunner {

// The radar's scale: layout units per maze cell.
inline constexpr float kRadarUnitsPerCell = 8;

// A radar marker following the object named `targetName`.
class map : public engine::Component {
  public:
    std::string targetName;
    void update() override;
    void setTarget();

  private:
    engine::Ref<engine::GameObject> target;
    engine::FindCache find_;
};

}  // namespace flagrunner
