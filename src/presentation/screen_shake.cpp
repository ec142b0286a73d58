/*
 * kick() sets the time left; update() runs it down in unscaled time and writes a fresh offset to
 * the camera on the same object, or a zero one when still.
 */
#include "presentation/screen_shake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace flagrunner {

namespace {
constexpr float kShakeTurnsPerSecond = 23;  // fast enough to read as a jolt, not a sway
}  // namespace

void ScreenShake::awake() {
    control = engine::refTo(this);
}

void ScreenShake::kick() {
    left_ = kSeconds;
}

void ScreenShake::update() {
    auto* camera = gameObject().getComponent<engine::Camera>();
    if (!camera) return;
    left_ = std::max(0.0f, left_ - world().time().unscaledDeltaTime);
    if (left_ <= 0) {
        camera->shake = {};
        return;
    }
    phase_ += world().time().unscaledDeltaTime * kShakeTurnsPerSecond;
    // Squaring makes the shake die away smoothly: with half the time left the strength is 0.3 *
    // 0.25 = 0.075 cells.
    const float strength = kCells * (left_ / kSeconds) * (left_ / kSeconds);
    const float a = phase_ * 2 * std::numbers::pi_v<float>;
    camera->shake = {strength * std::sin(a), strength * std::cos(a * 1.37f)};
}

}  // namespace flagrunner
