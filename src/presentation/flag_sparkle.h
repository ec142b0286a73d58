#pragma once
// FlagSparkle: the payoff of a flag taken: a small burst of sparkles where it stood, the HUD's
// score swelling for a moment, and a short buzz. It watches the round's flags; one that vanishes
// within a round was taken (the clean-up between rounds comes with a new round number).

#include <array>

#include "engine/core/component.h"
#include "engine/core/find_cache.h"
#include "engine/core/math.h"
#include "flow/flag_kinds.h"

namespace engine {
class SpriteRenderer;
class Text;
struct Sprite;
}  // namespace engine

namespace flagrunner {

class FlagSparkle : public engine::Component {
  public:
    static constexpr int kSparkles = 8;
    static constexpr float kLife = 0.45f;         // seconds a burst lasts
    static constexpr float kPulseSeconds = 0.3f;  // the score's swell
    static constexpr float kPulseGrowth = 0.3f;   // of its size, at the top of the swell

    const engine::Sprite* bright = nullptr;  // a sparkle's two looks, as it flies and fades
    const engine::Sprite* dim = nullptr;
    engine::Text* score = nullptr;  // the HUD's score

    void start() override;
    void update() override;

    // Whether a burst is in the air, and the score's swell (1 at rest), for tests.
    bool bursting() const { return burstAge_ < kLife; }
    float pulse() const;

  private:
    struct Watched {
        engine::FindCache find;
        bool present = false;
        engine::Vec3 at;
    };
    void burst(engine::Vec3 at);
    void flySparkles(float dt);
    void swellScore(float dt);

    std::array<Watched, kFlagsPerRound> flags_;
    std::array<engine::SpriteRenderer*, kSparkles> sparkles_{};
    engine::Vec3 burstAt_;
    float burstAge_ = kLife;
    int bursts_ = 0;
    int round_ = 0;
    float pulseAge_ = kPulseSeconds;
    float restSize_ = 0;     // the score's font size as the layout set it
    float writtenSize_ = 0;  // what the swell last wrote: anything else is the layout's
};

}  // namespace flagrunner
