/*
 * Sets off the buzz, the shake and the flash once, then throws a ring of debris from its own
 * object's position. start() creates the pieces as children and fixes each one's velocity and
 * spin; update() moves, turns, slows and fades them through the pointers kept in pieces_. The
 * object is scheduled for destruction after kLife, just as the fade reaches zero.
 */
#include "presentation/crash_burst.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/interpolated.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/haptic_cues.h"
#include "presentation/screen_flash.h"
#include "presentation/screen_shake.h"

namespace flagrunner {

namespace {
constexpr float kDebrisSpeed = 5.5f;      // cells a second at the start
constexpr float kDebrisDrag = 3.2f;       // per second
constexpr float kDebrisFadeFrom = 0.55f;  // seconds
constexpr int kDebrisKinds = 4;
constexpr int kDebrisOrder = 16;  // over the cars and the explosion
}  // namespace

void CrashBurst::start() {
    buzz(world(), HapticCue::Crash);
    if (ScreenShake* shake = ScreenShake::control.get()) shake->kick();
    if (ScreenFlash* flash = ScreenFlash::control.get()) flash->kick();
    engine::Assets* assets = world().service<engine::Assets>();
    for (int i = 0; i < kPieces; ++i) {
        Piece& p = pieces_[static_cast<std::size_t>(i)];
        p.object = &world().createObject("Debris", &gameObject());
        p.object->setPosition(gameObject().position());
        p.renderer = &p.object->addComponent<engine::SpriteRenderer>();
        p.object->addComponent<engine::Interpolated>();
        p.renderer->sortingOrder = kDebrisOrder;
        if (assets)
            p.renderer->sprite =
                assets->sprite("Sprites/Debris_" + std::to_string(i % kDebrisKinds + 1));
        // An even ring of directions with a fixed wobble: the same crash looks the same.
        const float turn = (i + 0.37f * static_cast<float>(i % 3)) / kPieces;
        const float a = turn * 2 * std::numbers::pi_v<float>;
        // (i * 7) % 5 runs 0, 2, 4, 1, 3, so neighbours differ in speed: pieces 0, 1 and 2 leave
        // at 3.3, 4.4 and 5.5 cells a second.
        const float speed = kDebrisSpeed * (0.6f + 0.4f * static_cast<float>((i * 7) % 5) / 4);
        p.velocity = {speed * std::cos(a), speed * std::sin(a)};
        p.spin = (i % 2 ? 1 : -1) * (360.0f + 90.0f * static_cast<float>(i % 4));
    }
    world().destroy(&gameObject(), kLife);
}

void CrashBurst::update() {
    const float dt = world().time().deltaTime;
    age_ += dt;
    // Opaque until 0.55 s, then linear to 0 at 1.1 s: half gone at 0.825 s. The clamp holds it at
    // 1 before the fade starts.
    const float fade =
        std::clamp(1 - (age_ - kDebrisFadeFrom) / (kLife - kDebrisFadeFrom), 0.f, 1.f);
    // Exponential, so the slowing over a given time does not depend on the frame rate.
    const float slow = std::exp(-kDebrisDrag * dt);
    for (Piece& p : pieces_) {
        if (!p.object) continue;
        const engine::Vec3 at = p.object->position();
        p.object->setPosition({at.x + p.velocity.x * dt, at.y + p.velocity.y * dt, at.z});
        p.object->setRotation(p.object->rotation() + p.spin * dt);
        p.velocity = p.velocity * slow;
        p.renderer->color.a = fade;
    }
}

}  // namespace flagrunner
