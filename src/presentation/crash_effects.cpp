/*
 * Draws the visual side of a crash. The shake and flash publish themselves through static control
 * references in awake; CrashBurst::start kicks both, then throws debris that its update animates.
 * CarFadeIn works apart from these, following Move::control to fade in each new car. The shake
 * counts unscaled time and the flash counts updates, while debris and fade-in use scaled time, so
 * slowing or pausing the game affects only the last two.
 */
#include "presentation/crash_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "player/move.h"

namespace flagrunner {

namespace {
constexpr float kShakeTurnsPerSecond = 23;  // fast enough to read as a jolt, not a sway
constexpr float kDebrisSpeed = 5.5f;        // cells a second at the start
constexpr float kDebrisDrag = 3.2f;         // per second
constexpr float kDebrisFadeFrom = 0.55f;    // seconds
constexpr int kDebrisKinds = 4;
constexpr int kDebrisOrder = 16;  // over the cars, under the score pop-ups' order
}  // namespace

void ScreenShake::awake() {
    control = engine::refTo(this);
}

void ScreenShake::kick() {
    // A kick during a shake restores full strength rather than adding to it; phase_ runs on.
    left_ = kSeconds;
}

void ScreenShake::update() {
    auto* camera = gameObject().getComponent<engine::Camera>();
    if (!camera) return;
    left_ = std::max(0.0f, left_ - world().time().unscaledDeltaTime);
    if (left_ <= 0) {
        // Clears the last offset, or the picture would stay displaced after the shake.
        camera->shake = {};
        return;
    }
    phase_ += world().time().unscaledDeltaTime * kShakeTurnsPerSecond;
    // Squaring the remaining share makes the shake die away quickly: with half the time left it is
    // 0.3 x 0.25 = 0.075 cells.
    const float strength = kCells * (left_ / kSeconds) * (left_ / kSeconds);
    const float a = phase_ * 2 * std::numbers::pi_v<float>;
    // The 1.37 puts the two axes out of step, so the picture jitters instead of circling.
    camera->shake = {strength * std::sin(a), strength * std::cos(a * 1.37f)};
}

void ScreenFlash::awake() {
    control = engine::refTo(this);
}

void ScreenFlash::kick() {
    // Works through control even while the flash object is inactive, since kick itself activates
    // it.
    left_ = kFrames;
    gameObject().setActive(true);
}

void ScreenFlash::update() {
    // The count goes 2, 1, 0 and the second update switches the image off; at zero an unkicked
    // flash is left alone.
    if (left_ > 0 && --left_ == 0) gameObject().setActive(false);
}

void CrashBurst::start() {
    // Either effect may be absent from the scene; the debris is thrown regardless.
    if (ScreenShake* shake = ScreenShake::control.get()) shake->kick();
    if (ScreenFlash* flash = ScreenFlash::control.get()) flash->kick();
    engine::Assets* assets = world().service<engine::Assets>();
    for (int i = 0; i < kPieces; ++i) {
        Piece& p = pieces_[static_cast<std::size_t>(i)];
        p.object = &world().createObject("Debris", &gameObject());
        p.object->setPosition(gameObject().position());
        p.renderer = &p.object->addComponent<engine::SpriteRenderer>();
        p.renderer->sortingOrder = kDebrisOrder;
        // Four pictures are shared among ten pieces, so piece 4 reuses the first.
        if (assets)
            p.renderer->sprite =
                assets->sprite("Sprites/Debris_" + std::to_string(i % kDebrisKinds + 1));
        // An even ring of directions with a fixed wobble: the same crash looks the same.
        const float turn = (i + 0.37f * static_cast<float>(i % 3)) / kPieces;
        const float a = turn * 2 * std::numbers::pi_v<float>;
        const float speed = kDebrisSpeed * (0.6f + 0.4f * static_cast<float>((i * 7) % 5) / 4);
        p.velocity = {speed * std::cos(a), speed * std::sin(a)};
        p.spin = (i % 2 ? 1 : -1) * (360.0f + 90.0f * static_cast<float>(i % 4));
    }
    world().destroy(&gameObject(), kLife);
}

void CrashBurst::update() {
    const float dt = world().time().deltaTime;
    age_ += dt;
    // Clamping holds alpha at 1 before the fade begins, when the raw value is above 1, and at 0 if
    // a frame runs past kLife.
    const float fade = std::clamp(1 - (age_ - kDebrisFadeFrom) / (kLife - kDebrisFadeFrom), 0.f, 1.f);
    const float slow = std::exp(-kDebrisDrag * dt);
    for (Piece& p : pieces_) {
        if (!p.object) continue;
        const engine::Vec3 at = p.object->position();
        p.object->setPosition({at.x + p.velocity.x * dt, at.y + p.velocity.y * dt, at.z});
        p.object->setRotation(p.object->rotation() + p.spin * dt);
        // Slowed after the move, so each step uses the speed the frame began with.
        p.velocity = p.velocity * slow;
        p.renderer->color.a = fade;
    }
}

void CarFadeIn::update() {
    Move* move = Move::control.get();
    const engine::GameObject* car = move ? &move->gameObject() : nullptr;
    // Compares objects, not a flag, so a replacement car restarts the fade without having to
    // announce itself.
    if (car != car_) {
        car_ = car;
        age_ = 0;
    }
    if (!move || age_ >= kSeconds) return;
    age_ += world().time().deltaTime;
    if (auto* renderer = move->gameObject().getComponent<engine::SpriteRenderer>())
        renderer->color.a = std::min(1.0f, age_ / kSeconds);
}

}  // namespace flagrunner
