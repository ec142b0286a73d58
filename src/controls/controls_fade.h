#pragma once
// ControlsFade: a player who drives with the keys or a gamepad does not need the on-screen
// controls in the way. They fade out while keys or a gamepad are used and come back with the
// first touch or mouse press; faded, they still take touches.

#include <vector>

#include "engine/core/component.h"

namespace engine {
class GameObject;
class Graphic;
}  // namespace engine

namespace flagrunner {

class ControlsFade : public engine::Component {
  public:
    static constexpr float kSeconds = 0.3f;     // from shown to gone, and back
    static constexpr float kStickMoved = 0.5f;  // of the stick's travel

    std::vector<engine::GameObject*> controls;  // the roots of what fades

    void start() override;
    void update() override;
    float opacity() const { return opacity_; }

  private:
    std::vector<engine::Graphic*> graphics_;
    float opacity_ = 1;
    bool shown_ = true;
};

}  // namespace flagrunner
