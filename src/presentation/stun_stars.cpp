/*
 * Pairs each car slot with a stars sprite and a flash sprite, made in start() and used unchecked
 * by update(). Each frame a slot looks up its car, compares its stun with the last frame's, and
 * lets follow() show, hide and move the pair. The slots share one clock for the star frames, but
 * each times its own flash.
 */
#include "presentation/stun_stars.h"

#include "controls/play_options.h"
#include "enemies/red_car.h"
#include "engine/core/game_object.h"
#include "engine/core/interpolated.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/haptic_cues.h"
#include "presentation/sound_manager.h"

namespace flagrunner {

namespace {
constexpr int kFlashOrder = 14;  // over the red cars (13)
constexpr int kStarsOrder = 17;  // over everything else in the maze, the smoke included
}  // namespace

engine::SpriteRenderer& StunStars::layer(const char* name, int order) {
    engine::GameObject& o = world().createObject(name, &gameObject());
    auto& renderer = o.addComponent<engine::SpriteRenderer>();
    o.addComponent<engine::Interpolated>();  // sampled as the red cars are: they keep together
    renderer.sortingOrder = order;
    renderer.visible = false;
    return renderer;
}

void StunStars::start() {
    for (Slot& slot : slots_) {
        slot.stars = &layer(kStarsObject, kStarsOrder);
        slot.flash = &layer(kFlashObject, kFlashOrder);
        slot.flash->sprite = flash;
    }
}

void StunStars::update() {
    const float dt = world().time().deltaTime;
    age_ += dt;
    // At age 1.25 the product is 12, so a list of five shows frame 2.
    const engine::Sprite* frame =
        frames.empty() ? nullptr
                       : frames[static_cast<std::size_t>(age_ * kFramesPerSecond) % frames.size()];
    bool newStun = false;
    for (Slot& slot : slots_) {
        engine::GameObject* car = slot.car.get(world());
        const RedCar* red = car ? car->getComponent<RedCar>() : nullptr;
        // A car that is not found counts as not stunned, which hides its sprites and lets its next
        // stun start afresh.
        const bool stunned = red && red->isFaint;
        if (stunned && !slot.stunned) {
            slot.stunAge = 0;
            newStun = true;
        } else if (stunned) {
            slot.stunAge += dt;
        }
        slot.stunned = stunned;
        follow(slot, stunned ? car : nullptr, frame);
    }
    // Cars stunned in the same frame share one sound and one buzz.
    if (newStun) {
        SoundManager::play("stunHit");
        buzz(world(), HapticCue::Stun);
    }
}

void StunStars::follow(Slot& slot, const engine::GameObject* car, const engine::Sprite* frame) {
    slot.stars->visible = car != nullptr;
    // Whole blinks count from zero and even ones show: age 0.05 is on, 0.15 off, 0.25 on.
    slot.flash->visible = car && !playOptions().reducedMotion && slot.stunAge < kFlashSeconds &&
                          static_cast<int>(slot.stunAge / kFlashBlink) % 2 == 0;
    if (!car) return;
    const engine::Vec3 at = car->position();
    slot.stars->gameObject().setPosition({at.x, at.y + kAbove, at.z});
    slot.stars->sprite = frame;
    slot.flash->gameObject().setPosition(at);
    // Only the flash turns with the car, to match its outline at any heading.
    slot.flash->gameObject().setRotation(car->rotation());
}

}  // namespace flagrunner
