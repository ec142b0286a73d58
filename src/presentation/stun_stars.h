#pragma once
// Stars circling over every stunned red car. A fixed set of star objects, one per red car the
// maze can hold, is handed to the stunned cars each frame.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/find_cache.h"

namespace engine {
class GameObject;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace flagrunner {

class StunStars : public engine::Component {
  public:
    static constexpr int kCars = 5;
    static constexpr float kFramesPerSecond = 10;
    static constexpr float kAbove = 0.55f;  // cells above the car's centre

    std::vector<const engine::Sprite*> frames;

    void start() override;
    void update() override;

  private:
    std::array<engine::SpriteRenderer*, kCars> stars_{};
    std::array<engine::FindCache, kCars> cars_{
        engine::FindCache{"RedCar1"}, engine::FindCache{"RedCar2"}, engine::FindCache{"RedCar3"},
        engine::FindCache{"RedCar4"}, engine::FindCache{"RedCar5"}};
    float age_ = 0;
};

}  // namespace flagrunner
