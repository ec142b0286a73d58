/*
 * Carries the player's flips into the shared play options and polls on each update to show changes
 * made elsewhere.
 */
#include "controls/play_option_switch.h"

#include "engine/core/game_object.h"
#include "engine/ui/toggle.h"

namespace flagrunner {

void PlayOptionSwitch::awake() {
    auto* toggle = gameObject().getComponent<engine::Toggle>();
    if (!toggle) return;
    // option is read at each flip, so it may be bound after awake.
    toggle->onValueChanged.add([this](bool on) {
        if (!option) return;
        PlayOptions o = playOptions();
        o.*option = on;
        setPlayOptions(o);
    });
}

void PlayOptionSwitch::update() {
    auto* toggle = gameObject().getComponent<engine::Toggle>();
    if (toggle && option && toggle->isOn() != playOptions().*option)
        toggle->setIsOnWithoutNotify(playOptions().*option);
}

}  // namespace flagrunner
