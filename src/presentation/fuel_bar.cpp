/*
 * Copies Settings::Fuel into the gauge's width every update and picks its colour, staying yellow
 * during the bonus count even when fuel is low.
 */
#include "presentation/fuel_bar.h"

#include <cassert>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "flow/settings.h"

namespace flagrunner {

void FuelBar::update() {
    const Settings* settings = Settings::control.get();
    auto* rect = gameObject().getComponent<engine::RectTransform>();
    assert(settings && rect && "the gauge sits in the play scene's layout, beside its Settings");
    const float fuel = settings->Fuel;
    // Written as a negation so NaN as well as negative fuel, which armSmoke can leave, gives zero
    // width.
    if (!(fuel >= 0)) {
        rect->setSize(0, rect->size().y);
        return;
    }
    rect->setSize(fuel, rect->size().y);
    if (auto* image = gameObject().getComponent<engine::Image>())
        image->color =
            (fuel <= Settings::kLowFuel && !settings->isBonusTime) ? kFuelRed : kFuelYellow;
}

}  // namespace flagrunner
