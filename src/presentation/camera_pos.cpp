#include "presentation/camera_pos.h"

#include <cassert>

#include "engine/core/interpolated.h"
#include "engine/core/world.h"
#include "flow/settings.h"

namespace flagrunner {

namespace {
constexpr float kCameraLead = 1.25f;
}  // namespace

void cameraPos::start() {
    if (engine::GameObject* found = world().find("Car")) car = found->ref();
}

void cameraPos::lateUpdate() {
    const Settings* settings = Settings::control.get();
    assert(settings && "the following camera lives in the play scene, beside its Settings");
    auto* smooth = gameObject().getComponent<engine::Interpolated>();
    if (smooth) smooth->follow = {};
    if (!settings->isGameStart) return;
    if (!car) {
        if (engine::GameObject* found = world().find("Car")) car = found->ref();
        return;
    }
    const engine::Vec3 p = car->position();
    gameObject().setPosition({p.x + kCameraLead, p.y, Settings::kCameraDepth});
    // Drawn where the car is drawn, so the car holds still on the screen while the maze moves.
    if (smooth) smooth->follow = car;
}

}  // namespace flagrunner
