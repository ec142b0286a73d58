#include "presentation/flag_sparkle.h"

#include <cmath>
#include <numbers>

#include "controls/play_options.h"
#include "engine/core/game_object.h"
#include "engine/core/interpolated.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "flow/settings.h"
#include "presentation/haptic_cues.h"

namespace flagrunner {

namespace {
constexpr int kSparkleOrder = 17;  // over the cars and the pop-up rising from the same spot
constexpr float kSpeed = 5.5f;     // cells a second as they leave
constexpr float kDrag = 5.5f;      // per second: they stop about a cell out
constexpr float kDimFrom = 0.5f;   // of the life: the dimmer look, then a fade
}  // namespace

void FlagSparkle::start() {
    std::size_t i = 0;
    for (const FlagKind& kind : kFlagKinds)
        for (int n = 1; n <= kind.perRound; ++n) flags_[i++].find.setKey(flagName(kind, n));
    for (auto& sparkle : sparkles_) {
        engine::GameObject& o = world().createObject("FlagSparkle", &gameObject());
        sparkle = &o.addComponent<engine::SpriteRenderer>();
        o.addComponent<engine::Interpolated>();
        sparkle->sortingOrder = kSparkleOrder;
        sparkle->visible = false;
    }
}

void FlagSparkle::update() {
    const float dt = world().time().deltaTime;
    if (const Settings* s = Settings::control.get()) {
        for (Watched& flag : flags_) {
            const engine::GameObject* o = flag.find.get(world());
            if (flag.present && !o && s->Round == round_) burst(flag.at);
            flag.present = o != nullptr;
            if (o) flag.at = o->position();
        }
        round_ = s->Round;
    }
    flySparkles(dt);
    swellScore(dt);
}

void FlagSparkle::burst(engine::Vec3 at) {
    burstAt_ = at;
    burstAge_ = 0;
    pulseAge_ = 0;
    ++bursts_;
    buzz(world(), HapticCue::Flag);
}

void FlagSparkle::flySparkles(float dt) {
    if (burstAge_ >= kLife) return;
    burstAge_ += dt;
    const bool done = burstAge_ >= kLife;
    // How far a sparkle has gone: speed falling off with drag, integrated.
    const float travelled = kSpeed * (1 - std::exp(-kDrag * burstAge_)) / kDrag;
    const float life = burstAge_ / kLife;
    for (int i = 0; i < kSparkles; ++i) {
        engine::SpriteRenderer* s = sparkles_[static_cast<std::size_t>(i)];
        s->visible = !done;
        if (done) continue;
        // An even ring, turned a little each burst so two in a row do not look alike.
        const float a = (static_cast<float>(i) + 0.5f * static_cast<float>(bursts_ % 2)) /
                        kSparkles * 2 * std::numbers::pi_v<float>;
        const float reach = travelled * (i % 2 ? 0.75f : 1.0f);
        s->gameObject().setPosition(
            {burstAt_.x + reach * std::cos(a), burstAt_.y + reach * std::sin(a), burstAt_.z});
        s->sprite = life < kDimFrom ? bright : dim;
        s->color.a = life < kDimFrom ? 1 : 1 - (life - kDimFrom) / (1 - kDimFrom);
    }
}

float FlagSparkle::pulse() const {
    if (pulseAge_ >= kPulseSeconds || playOptions().reducedMotion) return 1;
    return 1 + kPulseGrowth * std::sin(std::numbers::pi_v<float> * pulseAge_ / kPulseSeconds);
}

void FlagSparkle::swellScore(float dt) {
    if (!score) return;
    if (score->fontSize != writtenSize_) restSize_ = score->fontSize;  // laid out anew
    if (pulseAge_ < kPulseSeconds) pulseAge_ += dt;
    writtenSize_ = restSize_ * pulse();
    score->fontSize = writtenSize_;
}

}  // namespace flagrunner
