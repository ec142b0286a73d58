#pragma once
// Stars circling over every stunned red car, drawn over the smoke, and the moment of the stun
// itself: a white flash of the car, its sound and a short buzz. A fixed set of star and flash
// objects, one of each per red car the maze can hold, follows the cars each frame.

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
    static constexpr float kAbove = 0.6f;         // cells above the car's centre
    static constexpr float kFlashSeconds = 0.3f;  // the white flash: on, off, on
    static constexpr float kFlashBlink = 0.1f;

    static constexpr const char* kStarsObject = "StunStars";
    static constexpr const char* kFlashObject = "StunFlash";

    std::vector<const engine::Sprite*> frames;
    const engine::Sprite* flash = nullptr;  // the red car's white silhouette

    void start() override;
    void update() override;

  private:
    struct Slot {
        engine::FindCache car;
        engine::SpriteRenderer* stars = nullptr;
        engine::SpriteRenderer* flash = nullptr;
        bool stunned = false;
        float stunAge = 0;
    };
    engine::SpriteRenderer& layer(const char* name, int order);
    void follow(Slot& slot, const engine::GameObject* car, const engine::Sprite* frame);

    std::array<Slot, kCars> slots_{
        Slot{engine::FindCache{"RedCar1"}}, Slot{engine::FindCache{"RedCar2"}},
        Slot{engine::FindCache{"RedCar3"}}, Slot{engine::FindCache{"RedCar4"}},
        Slot{engine::FindCache{"RedCar5"}}};
    float age_ = 0;
};

}  // namespace flagrunner
