#pragma once
// CarFadeIn: each new player car fades in over its first moments; only its picture changes.

#include "engine/core/component.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace flagrunner {

class CarFadeIn : public engine::Component {
  public:
    static constexpr float kSeconds = 0.4f;
    void update() override;

  private:
    const engine::GameObject* car_ = nullptr;
    float age_ = kSeconds;
};

}  // namespace flagrunner
