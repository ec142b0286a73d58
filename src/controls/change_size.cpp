/*
 * Ties a slider to the joystick size: start shows the current size on it, and changeJoystickSize
 * stores the slider's value before calling setControlSize; without the UI or slider, neither acts.
 */
#include "controls/change_size.h"

#include "controls/ui.h"
#include "engine/core/game_object.h"
#include "engine/ui/slider.h"

namespace flagrunner {

void changeSize::start() {
    const UI* ui = UI::control.get();
    auto* slider = gameObject().getComponent<engine::Slider>();
    if (ui && slider) slider->setValue(ui->JoystickSize);
}

void changeSize::changeJoystickSize() {
    UI* ui = UI::control.get();
    const auto* slider = gameObject().getComponent<engine::Slider>();
    if (!ui || !slider) return;
    ui->JoystickSize = slider->value();
    ui->setControlSize();
}

}  // namespace flagrunner
