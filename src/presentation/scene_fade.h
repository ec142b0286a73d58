#pragma once
// SceneFade: on a full-screen image over everything, fades a new scene in from black. It runs on
// real time, takes no touches and holds up nothing: the scene plays under it from its first
// frame.

#include "engine/core/component.h"

namespace flagrunner {

class SceneFade : public engine::Component {
  public:
    static constexpr float kSeconds = 0.25f;
    void update() override;

  private:
    float age_ = 0;
};

}  // namespace flagrunner
