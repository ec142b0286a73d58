#include "presentation/screen_shake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "controls/play_options.h"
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
    if (playOptions().reducedMotion) return;  // the crash still shows: fire, debris, sound
    left_ = kSeconds;
}

void ScreenShake::update() {
    auto* camera = gameObject().getComponent<engine::Camera>();
    if (!camera) return;
    // Game time: the shake holds still under the menu and goes on when the game does.
    const float dt = world().time().deltaTime;
    left_ = std::max(0.0f, left_ - dt);
    if (left_ <= 0 || playOptions().reducedMotion) {
        left_ = 0;
        camera->shake = {};
        return;
    }
    phase_ += dt * kShakeTurnsPerSecond;
    const float strength = kCells * (left_ / kSeconds) * (left_ / kSeconds);
    const float a = phase_ * 2 * std::numbers::pi_v<float>;
    camera->shake = {strength * std::sin(a), strength * std::cos(a * 1.37f)};
}

}  // namespace flagrunner
