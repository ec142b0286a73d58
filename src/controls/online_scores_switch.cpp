/*
 * Passes the player's flips to OnlineScores and, in update(), copies the setting in force back to
 * the toggle without notifying, so that the copy is not stored as a choice.
 */
#include "controls/online_scores_switch.h"

#include "engine/core/game_object.h"
#include "engine/ui/toggle.h"
#include "leaderboard/online_scores.h"

namespace flagrunner {

void OnlineScoresSwitch::awake() {
    auto* toggle = gameObject().getComponent<engine::Toggle>();
    if (!toggle) return;
    toggle->onValueChanged.add([](bool on) {
        if (OnlineScores* online = OnlineScores::control.get()) online->setEnabled(on);
    });
}

void OnlineScoresSwitch::update() {
    auto* toggle = gameObject().getComponent<engine::Toggle>();
    const OnlineScores* online = OnlineScores::control.get();
    // With no OnlineScores object the toggle is held at off.
    const bool on = online && online->enabled();
    if (toggle && toggle->isOn() != on) toggle->setIsOnWithoutNotify(on);
}

}  // namespace flagrunner
