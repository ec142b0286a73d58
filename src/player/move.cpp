/*
 * Drives the car from cell to cell, one fixed step at a time, once the settings say the game has
 * started. move() steps the body towards _dest and picks a new cell only on arrival: the requested
 * direction, else the current one, else a way out by facing. start() sets _dest to the car's own
 * place, so the first step already counts as an arrival.
 */
#include "player/move.h"

#include <cstring>

#include "controls/ui.h"
#include "engine/core/singleton.h"
#include "engine/core/world.h"
#include "engine/physics/body_components.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "flow/flag_kinds.h"
#include "flow/settings.h"

namespace flagrunner {

namespace {
constexpr float kArrivalTolerance = 0.00001f;
constexpr float kLookAhead = 1.45f;  // inside the next cell, short of the one after it
constexpr float kRedCarReleaseDelay = 2.5f;

constexpr Vec2 kUp{0, 1}, kDown{0, -1}, kLeft{-1, 0}, kRight{1, 0};

bool isOneOf(const std::string& tag, std::initializer_list<const char*> tags) {
    for (const char* t : tags)
        if (tag == t) return true;
    return false;
}

// The way out of a wall, by facing: clockwise side, counter-clockwise side, reverse.
struct Escape {
    const char* facing;
    Vec2 clockwise, counterClockwise, reverse;
};
constexpr Escape kEscapes[] = {{"Up", kRight, kLeft, kDown},
                               {"Down", kLeft, kRight, kUp},
                               {"Left", kUp, kDown, kRight},
                               {"Right", kDown, kUp, kLeft}};
}  // namespace

void Move::awake() {
    engine::claimSingleton(control, *this);
    renderer_ = gameObject().getComponent<engine::SpriteRenderer>();
    body_ = gameObject().getComponent<engine::Rigidbody>();
}

void Move::start() {
    faceTo = "Up";
    _nextDir = kUp;
    _dest = gameObject().position().xy();
    Fart = "Prefabs/Fart";
    startRoutine(enableMove());
}

engine::Routine Move::enableMove() {
    co_await engine::WaitForSeconds{kRedCarReleaseDelay};
    if (Settings* settings = Settings::control.get()) settings->isRedCarMove = true;
}

void Move::fixedUpdate() {
    Settings* settings = Settings::control.get();
    if (settings && settings->isGameStart) move();
}

void Move::move() {
    const Vec2 p = gameObject().position().xy();
    if (body_) body_->movePosition(engine::moveTowards(p, _dest, speed));

    // When several flags are set the last test wins, so down beats up, left and right.
    if (UI* ui = UI::control.get()) {
        if (ui->isPressRight) _nextDir = kRight;
        if (ui->isPressLeft) _nextDir = kLeft;
        if (ui->isPressUp) _nextDir = kUp;
        if (ui->isPressDown) _nextDir = kDown;
    }
    armSmoke();

    // `p` was read before this step's movement, so a cell of one unit at speed 0.1 takes about ten
    // steps and the arrival is noticed on the next.
    if (engine::distance(_dest, p) >= kArrivalTolerance) return;

    if (readyToFart) laySmoke(p);

    if (Valid(_nextDir)) {
        _dest = p + _nextDir;
        _dir = _nextDir;
        turnAnim(_nextDir);
        return;
    }
    if (Valid(_dir)) {
        _dest = p + _dir;
    } else {
        // Facing "Up", the car tries right, then left, and otherwise turns back down without
        // testing that way.
        for (const Escape& e : kEscapes) {
            if (faceTo != e.facing) continue;
            Vec2 d = Valid(e.clockwise)          ? e.clockwise
                     : Valid(e.counterClockwise) ? e.counterClockwise
                                                 : e.reverse;
            _dest = p + d;
            _dir = d;
            turnAnim(d);
            break;
        }
        if (UI* ui = UI::control.get()) ui->clearDirectionFlags();
    }
    // A refused request is dropped here; it returns only if its flag is still set on a later step.
    _nextDir = _dir;
}

bool Move::hitIsOwn(const engine::Collider* hit) const {
    return hit && &hit->gameObject() == &gameObject();
}

bool Move::Valid(Vec2 direction) {
    const Vec2 p = gameObject().position().xy();
    // Cast from the far end back to the car, so a wall ahead is met before the car's own collider.
    // Reaching that collider means the way is free, and hitting nothing counts as blocked.
    auto hit = engine::lineCast(world(), p + direction * kLookAhead, p);
    if (!hit) return false;
    const std::string& tag = hit->collider->gameObject().tag;
    // Smoke, red cars, rocks and flags never block the way (a crash or a pickup follows).
    if (isOneOf(tag, {"Fart", "RedCar", "Rock"}) || flagKindOf(tag)) return true;
    return hitIsOwn(hit->collider);
}

}  // namespace flagrunner
