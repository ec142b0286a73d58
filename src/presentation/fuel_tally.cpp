/*
 * Follows Settings::isBonusTime and acts on its changes: the start opens the card and records the
 * score, the end hides it, and in between the texts are refreshed.
 */
#include "presentation/fuel_tally.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "flow/settings.h"
#include "presentation/card.h"

namespace flagrunner {

void FuelTally::update() {
    const Settings* s = Settings::control.get();
    if (!s || !card) return;
    if (s->isBonusTime && !counting_) {
        counting_ = true;
        // The baseline for the points line: starting at 1200, a score of 1500 shows +300.
        scoreAtStart_ = s->Scores;
        const bool roundClear = roundClearPanel && roundClearPanel->activeSelf();
        if (title) title->text = roundClear ? "FUEL BONUS" : "LUCKY BONUS";
        card->show();
    } else if (!s->isBonusTime && counting_) {
        counting_ = false;
        card->hide();
    }
    if (!counting_) return;
    // Drops the fraction and stops at zero, so 7.9 shows 7.
    if (fuel) fuel->text = "FUEL " + std::to_string(std::max(0, static_cast<int>(s->Fuel)));
    // A char, not "+": GCC 12 at -O3 warns falsely (-Wrestrict) on a one-character literal.
    if (points) points->text = '+' + std::to_string(s->Scores - scoreAtStart_);
}

}  // namespace flagrunner
