#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// A kinematic body: movePosition asks for the object to be at a point after the next physics step.
class Rigidbody : public Component {
  public:
    void movePosition(Vec2 target) { pending_ = target; }
    bool hasPendingMove() const { return pending_.has_value(); }
    void applyPendingMove();

  private:
    std::optional<Vec2> pending_;
};

}  // namespace engine
