#pragma once
// Rock: a boulder on the track. Driving into it crashes the player's car.

#include "engine/core/component.h"

namespace flagrunner {

class Rock : public engine::Component {
  public:
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace flagrunner
