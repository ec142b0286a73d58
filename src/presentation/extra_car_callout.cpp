/*
 * Shows the card when Lives rises between two updates.
 */
#include "presentation/extra_car_callout.h"

#include "flow/settings.h"
#include "presentation/card.h"

namespace flagrunner {

void ExtraCarCallout::update() {
    const Settings* s = Settings::control.get();
    if (!s) return;
    // The starting -1 keeps the first reading silent.
    if (lives_ >= 0 && s->Lives > lives_ && card) card->show(kSeconds);
    lives_ = s->Lives;
}

}  // namespace flagrunner
