#pragma once

#include "engine/core/component.h"

namespace flagrunner {

// Keeps the camera on the player's car, 1.25 cells to the left of the picture's centre.
class cameraPos : public engine::Component {
  public:
    void start() override;
    void lateUpdate() override;

  private:
    engine::Ref<engine::GameObject> car;
};

}  // namespace flagrunner
