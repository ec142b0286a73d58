/*
 * Adds a sine ride to the logo's resting place and fades the START label between its own colour
 * and a glow, both driven by one running age.
 */
#include "shell/title_motion.h"

#include <cmath>
#include <numbers>

#include "controls/play_options.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace flagrunner {

namespace {
constexpr engine::Color kGlow{1, 0.92f, 0.35f, 1};
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

engine::Color mix(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
}  // namespace

void TitleMotion::update() {
    age_ += world().time().unscaledDeltaTime;
    if (auto* r = logo ? logo->getComponent<engine::RectTransform>() : nullptr) {
        // A position other than the one last written here was set elsewhere and becomes the new
        // rest; taking the bobbed position as rest would make the logo drift.
        if (!logoKnown_ || r->anchoredPosition != logoWritten_) logoRest_ = r->anchoredPosition;
        logoKnown_ = true;
        const float bob = playOptions().reducedMotion
                              ? 0
                              : std::round(kBobHeight * std::sin(kTwoPi * age_ / kBobSeconds));
        logoWritten_ = {logoRest_.x, logoRest_.y + bob};
        r->anchoredPosition = logoWritten_;
    }
    if (startLabel) {
        if (!labelKnown_) labelRest_ = startLabel->color;
        labelKnown_ = true;
        // Goes from 0 at age 0 to 1 at 0.6 s and back to 0 at 1.2 s.
        const float glow = 0.5f - 0.5f * std::cos(kTwoPi * age_ / kGlowSeconds);
        startLabel->color = mix(labelRest_, kGlow, glow);
    }
}

}  // namespace flagrunner
