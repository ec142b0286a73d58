/*
 * Adds up frame time and swaps the image's colour once 0.2 seconds have passed, then counts from
 * zero again; a colour other than black turns black first.
 */
#include "presentation/flash_car.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"

namespace flagrunner {

namespace {
constexpr float kCarBlink = 0.2f;
constexpr engine::Color kBlack{0, 0, 0, 1};
}  // namespace

void flashCar::update() {
    time_ += time().deltaTime;
    if (time_ < kCarBlink) return;
    if (auto* image = gameObject().getComponent<engine::Image>())
        image->color = image->color == kBlack ? kMarkerGrey : kBlack;
    time_ = 0;
}

}  // namespace flagrunner
