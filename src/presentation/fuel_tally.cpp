#include "presentation/fuel_tally.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/settings.h"
#include "presentation/card.h"

namespace flagrunner {

namespace {
constexpr float kGapUnderTitle = 8;  // canvas units between the round-clear title and the tally
}  // namespace

void FuelTally::placeUnder(const engine::GameObject* title) {
    auto* rect = card->gameObject().getComponent<engine::RectTransform>();
    if (!rect) return;
    if (!restingSet_) {
        resting_ = rect->anchoredPosition;
        restingSet_ = true;
    }
    rect->anchoredPosition = resting_;
    const auto* above = title ? title->getComponent<engine::RectTransform>() : nullptr;
    if (!above) return;
    // Measured at full size (the card pops in from smaller): its top below the title's bottom.
    const engine::Vec2 scale = rect->lossyScale();
    const engine::Vec2 local = rect->localScale;
    if (!(local.y > 0) || !(scale.y > 0)) return;
    const float parentScale = scale.y / local.y;
    const float halfHeight = rect->size().y * parentScale / 2;
    const float top = rect->worldPivot().y + halfHeight * (1 - 2 * (rect->pivot().y - 0.5f));
    const float wantedTop = above->worldRect().y - kGapUnderTitle;
    if (top > wantedTop) rect->anchoredPosition.y -= (top - wantedTop) / parentScale;
}

void FuelTally::update() {
    const Settings* s = Settings::control.get();
    if (!s || !card) return;
    if (s->isBonusTime && !counting_) {
        counting_ = true;
        scoreAtStart_ = s->Scores;
        const bool roundClear = roundClearPanel && roundClearPanel->activeSelf();
        if (title) title->text = roundClear ? "FUEL BONUS" : "LUCKY BONUS";
        // The round's title and the tally are both read whole: the tally goes under it.
        placeUnder(roundClear ? roundClearPanel : nullptr);
        card->show();
    } else if (!s->isBonusTime && counting_) {
        counting_ = false;
        card->hide();
    }
    if (!counting_) return;
    if (fuel) fuel->text = "FUEL " + std::to_string(std::max(0, static_cast<int>(s->Fuel)));
    // A char, not "+": GCC 12 at -O3 warns falsely (-Wrestrict) on a one-character literal.
    if (points) points->text = '+' + std::to_string(s->Scores - scoreAtStart_);
}

}  // namespace flagrunner
