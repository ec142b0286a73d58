#pragma once
// SpriteFlipbook: plays a list of sprites on the object's sprite renderer at a fixed rate, once
// or in a loop, and can remove its object when a single play ends (explosions).

#include <vector>

#include "engine/core/component.h"

namespace engine {
struct Sprite;
}

namespace flagrunner {

class SpriteFlipbook : public engine::Component {
  public:
    std::vector<const engine::Sprite*> frames;
    float framesPerSecond = 12;
    bool loop = true;
    bool destroyWhenDone = false;

    void start() override;
    void update() override;

  private:
    float elapsed_ = 0;
    std::size_t shown_ = static_cast<std::size_t>(-1);
};

}  // namespace flagrunner
