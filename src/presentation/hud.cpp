/*
 * Per-frame components that read Settings and push the result into their own object's rectangle,
 * image, text or position. The gauge, the camera and the flag count do nothing without a Settings.
 * The markers and the camera hold a Ref to the object they follow and look it up by name when it
 * is empty; the two blinkers depend on elapsed time alone.
 */
#include "presentation/hud.h"

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/settings.h"

namespace flagrunner {

namespace {
constexpr float kLowFuel = 48;
constexpr float kRadarUnitsPerCell = 8;
constexpr float kCarBlink = 0.2f;
constexpr float kSpecialFlagBlink = 0.3f;
constexpr float kCameraLead = 1.25f;
constexpr float kCameraDepth = -10;
constexpr engine::Color kBlack{0, 0, 0, 1};
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
}  // namespace

void FuelBar::update() {
    const Settings* settings = Settings::control.get();
    auto* rect = gameObject().getComponent<engine::RectTransform>();
    if (!settings || !rect) return;
    const float fuel = settings->Fuel;
    // Written as a negated test so that NaN, as well as a negative fuel, empties the bar.
    if (!(fuel >= 0)) {
        rect->setSize(0, rect->size().y);
        return;
    }
    rect->setSize(fuel, rect->size().y);
    // Exactly 48 already counts as low. During bonus time the bar stays yellow however far the
    // fuel drops.
    if (auto* image = gameObject().getComponent<engine::Image>())
        image->color = (fuel <= kLowFuel && !settings->isBonusTime) ? kFuelRed : kFuelYellow;
}

// Until the game starts the target is looked up again on each update. Afterwards that happens only
// when the Ref is empty, and the new target's position is first used on the next update.
void map::update() {
    const Settings* settings = Settings::control.get();
    if (settings && settings->isGameStart && target) {
        const engine::Vec3 p = target->position();
        if (auto* rect = gameObject().getComponent<engine::RectTransform>())
            rect->setLocalPosition({kRadarUnitsPerCell * p.x, kRadarUnitsPerCell * p.y});
        return;
    }
    setTarget();
}

void map::setTarget() {
    engine::GameObject* found = world().find(targetName);
    target = found ? found->ref() : engine::Ref<engine::GameObject>{};
    const Settings* settings = Settings::control.get();
    // Once the game runs, a marker with nothing to follow switches its object off; before that a
    // failed lookup is harmless and is tried again.
    if (settings && settings->isGameStart && !found) gameObject().setActive(false);
}

void flashCar::update() {
    time_ += time().deltaTime;
    if (time_ < kCarBlink) return;
    if (auto* image = gameObject().getComponent<engine::Image>())
        image->color = image->color == kBlack ? kGrey : kBlack;
    time_ = 0;
}

void flashSFlag::update() {
    time_ += time().deltaTime;
    if (time_ < kSpecialFlagBlink) return;
    if (auto* image = gameObject().getComponent<engine::Image>())
        image->color.a = image->color.a != 1 ? 1 : 0;
    time_ = 0;
}

void cameraPos::start() {
    if (engine::GameObject* found = world().find("Car")) car = found->ref();
}

void cameraPos::lateUpdate() {
    const Settings* settings = Settings::control.get();
    if (!settings || !settings->isGameStart) return;
    if (!car) {
        if (engine::GameObject* found = world().find("Car")) car = found->ref();
        return;
    }
    const engine::Vec3 p = car->position();
    // The camera sits 1.25 to the right of the car, so a car at x = 10 puts it at 11.25.
    gameObject().setPosition({p.x + kCameraLead, p.y, kCameraDepth});
}

void showFaceToText::update() {
    const Settings* settings = Settings::control.get();
    if (!settings) return;
    if (auto* text = gameObject().getComponent<engine::Text>())
        text->text = std::to_string(settings->totalFlags);
}

}  // namespace flagrunner
