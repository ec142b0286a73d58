/*
 * Each frame compares whether a panel is up with whether the banner was hidden here, and calls the
 * banner only when the two differ.
 */
#include "shell/ad_shelter.h"

#include "daily/daily_result_view.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "leaderboard/initials_entry.h"
#include "shell/ad_control.h"

namespace flagrunner {

bool AdShelter::panelUp(const engine::World& world) {
    if (InitialsEntry::isOpen(world)) return true;
    const engine::GameObject* daily = world.find(DailyResultView::kObjectName);
    const auto* view = daily ? daily->getComponent<DailyResultView>() : nullptr;
    // A result view whose panel is closed, or sits under an inactive parent, does not count as up.
    return view && view->panel && view->panel->activeInHierarchy();
}

void AdShelter::update() {
    AdControl* ads = AdControl::control.get();
    if (!ads || !ads->bannerView) return;
    const bool up = panelUp(world());
    if (up && !hid_) {
        ads->bannerView->hide();
        hid_ = true;
    } else if (!up && hid_) {
        ads->bannerView->show();
        hid_ = false;
    }
}

}  // namespace flagrunner
