#pragma once
// RecordCelebration: the initials entry's moment of glory: the place the score took, in big
// letters under the panel's title that pop in and flash, confetti thrown up from them three
// times, and the high-score fanfare. With REDUCED MOTION the place stays still and steady and no
// confetti flies.

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class AudioSource;
class Image;
class Text;
}  // namespace engine

namespace flagrunner {

class RecordCelebration : public engine::Component {
  public:
    static constexpr int kConfetti = 18;
    static constexpr int kBursts = 3;
    static constexpr float kBurstEvery = 0.9f;  // seconds
    static constexpr float kFlashSeconds = 2.4f;
    static constexpr float kConfettiLife = 1.3f;

    engine::Text* badge = nullptr;
    std::array<engine::Image*, kConfetti> confetti{};
    engine::AudioSource* fanfare = nullptr;

    void start() override;
    void update() override;

    float age() const { return age_; }

  private:
    struct Flight {
        engine::Vec2 at, velocity;
        float age = kConfettiLife;
    };
    void throwConfetti(int burst);
    void flyConfetti(float dt);

    std::array<Flight, kConfetti> flights_{};
    engine::Color badgeColour_;
    float age_ = 0;
    int thrown_ = 0;
};

}  // namespace flagrunner
