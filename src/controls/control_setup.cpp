/*
 * Copies the toggle's state into IsJoystick before setControlActive() reads that flag to swap the
 * widgets; without a UI or a toggle it changes nothing.
 */
#include "controls/control_setup.h"

#include "controls/ui.h"
#include "engine/core/game_object.h"
#include "engine/ui/toggle.h"

namespace flagrunner {

void ControlSetup::setupControl() {
    UI* ui = UI::control.get();
    const auto* toggle = gameObject().getComponent<engine::Toggle>();
    if (!ui || !toggle) return;
    ui->IsJoystick = toggle->isOn();
    ui->setControlActive();
}

}  // namespace flagrunner
