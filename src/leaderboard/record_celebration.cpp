/*
 * Animates a badge and a fixed set of confetti images from one running age, advanced by unscaled
 * time. The badge's scale and colour are worked out afresh from that age, while the confetti is
 * simulated: a burst resets the flight records, and each update moves them on and copies them to
 * the images. start() has to run first, as it saves the badge colour that update() puts back after
 * the flashing. Reduced motion holds the badge at rest and skips the confetti.
 */
#include "leaderboard/record_celebration.h"

#include <cmath>
#include <numbers>

#include "controls/play_options.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace flagrunner {

namespace {
constexpr float kGravity = -1400;  // canvas units a second, each second
constexpr float kThrowSpeed = 620;
constexpr float kPopSeconds = 0.2f;
constexpr float kPopScale = 1.6f;
constexpr float kBlink = 0.12f;
constexpr std::array<engine::Color, 5> kColours{{{1, 0.92f, 0.02f, 1},
                                                 {1, 1, 1, 1},
                                                 {0.45f, 0.9f, 1, 1},
                                                 {1, 0.45f, 0.85f, 1},
                                                 {0.45f, 1, 0.5f, 1}}};

engine::RectTransform* rectOf(engine::Component* c) {
    return c ? c->gameObject().getComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

void RecordCelebration::start() {
    if (badge) badgeColour_ = badge->color;
    // Hidden until a burst: flights_ begins with each age at kConfettiLife, which flyConfetti()
    // takes as a finished flight.
    for (engine::Image* piece : confetti)
        if (piece) piece->gameObject().setActive(false);
    if (fanfare) fanfare->play();
}

void RecordCelebration::update() {
    const float dt = world().time().unscaledDeltaTime;
    age_ += dt;
    const bool still = playOptions().reducedMotion;
    if (badge) {
        const bool flashing = !still && age_ < kFlashSeconds;
        // The colour steps on every 0.12 seconds and wraps round: at age 0.5 the quotient
        // truncates to 4, the last colour, and at 0.65 to 5, which is the first again.
        badge->color = flashing
                           ? kColours[static_cast<std::size_t>(age_ / kBlink) % kColours.size()]
                           : badgeColour_;
        if (auto* r = rectOf(badge)) {
            // Shrinks in a straight line from 1.6 to 1: at age 0.1 the scale is 1.6 - 0.6 * 0.5 =
            // 1.3.
            const float pop = still || age_ >= kPopSeconds
                                  ? 1
                                  : kPopScale - (kPopScale - 1) * (age_ / kPopSeconds);
            r->localScale = {pop, pop};
        }
    }
    if (still) return;
    // Bursts fall due at 0, 0.9 and 1.8 seconds. The loop catches up after a long frame, so the
    // count never lags behind the age.
    while (thrown_ < kBursts && age_ >= static_cast<float>(thrown_) * kBurstEvery)
        throwConfetti(thrown_++);
    flyConfetti(dt);
}

// All bursts share the same pieces. A flight lasts 1.3 seconds and bursts come 0.9 apart, so a new
// one calls back pieces still in the air.
void RecordCelebration::throwConfetti(int burst) {
    const engine::RectTransform* from = rectOf(badge);
    const engine::Vec2 origin = from ? from->anchoredPosition : engine::Vec2{};
    for (int i = 0; i < kConfetti; ++i) {
        Flight& f = flights_[static_cast<std::size_t>(i)];
        // A fan upward, spread a little differently each burst; the same every time it plays.
        const float spread = (static_cast<float>(i) + 0.5f) / kConfetti;
        // The angles run from about 0.14 to 0.86 of pi, so each piece starts upward; the fan tilts
        // 0.07 radians one way on odd bursts and the other way on even ones.
        const float angle = std::numbers::pi_v<float> * (0.12f + 0.76f * spread) +
                            0.07f * static_cast<float>(burst % 2 ? 1 : -1);
        // The remainder runs from 0 to 4, giving speeds from 0.7 to 1.0 of kThrowSpeed, or 434 to
        // 620 units a second.
        const float speed =
            kThrowSpeed * (0.7f + 0.3f * static_cast<float>((i * 7 + burst) % 5) / 4);
        f.at = origin;
        f.velocity = {speed * std::cos(angle), speed * std::sin(angle)};
        f.age = 0;
        if (engine::Image* piece = confetti[static_cast<std::size_t>(i)])
            piece->color = kColours[static_cast<std::size_t>(i + burst) % kColours.size()];
    }
}

void RecordCelebration::flyConfetti(float dt) {
    for (int i = 0; i < kConfetti; ++i) {
        Flight& f = flights_[static_cast<std::size_t>(i)];
        engine::Image* piece = confetti[static_cast<std::size_t>(i)];
        if (!piece) continue;
        const bool flying = f.age < kConfettiLife;
        // Set only on a change: shown after a burst, hidden in the first update after its life has
        // run out.
        if (piece->gameObject().activeSelf() != flying) piece->gameObject().setActive(flying);
        if (!flying) continue;
        f.age += dt;
        f.velocity.y += kGravity * dt;
        f.at = {f.at.x + f.velocity.x * dt, f.at.y + f.velocity.y * dt};
        if (auto* r = rectOf(piece)) r->anchoredPosition = f.at;
        // Opaque for the first two thirds of the flight, then a straight fade: with five sixths
        // gone, alpha is 3 * 1/6 = 0.5.
        piece->color.a = std::min(1.0f, 3 * (1 - f.age / kConfettiLife));
    }
}

}  // namespace flagrunner
