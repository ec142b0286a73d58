#include "presentation/flag_callouts.h"

#include "engine/core/world.h"
#include "flow/flag_kinds.h"
#include "flow/settings.h"
#include "presentation/card.h"

namespace flagrunner {

void FlagCallouts::update() {
    const Settings* s = Settings::control.get();
    if (!s) return;
    const bool hasLucky = luckyFlag_.get(world()) != nullptr;
    const bool hasSpecial = specialFlag_.get(world()) != nullptr;
    // A flag that vanishes within a round was taken; the clean-up between rounds comes with a
    // new round number.
    if (s->Round == round_) {
        if (hadLucky_ && !hasLucky && lucky) lucky->show(kSeconds);
        if (hadSpecial_ && !hasSpecial && special) special->show(kSeconds);
    }
    round_ = s->Round;
    hadLucky_ = hasLucky;
    hadSpecial_ = hasSpecial;
}

}  // namespace flagrunner
