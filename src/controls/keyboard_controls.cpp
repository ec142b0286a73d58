#include "controls/keyboard_controls.h"

#include "controls/ui.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "shell/interstitial.h"

namespace flagrunner {

void KeyboardControls::inputUpdate() {
    engine::Input* input = world().service<engine::Input>();
    UI* ui = UI::control.get();
    if (!input || !ui) return;

    using engine::Direction;
    struct Binding {
        Direction direction;
        void (UI::*down)();
        void (UI::*up)();
    };
    static constexpr Binding kBindings[] = {
        {Direction::Up, &UI::UpButtonDown, &UI::UpButtonUp},
        {Direction::Down, &UI::DownButtonDown, &UI::DownButtonUp},
        {Direction::Left, &UI::LeftButtonDown, &UI::LeftButtonUp},
        {Direction::Right, &UI::RightButtonDown, &UI::RightButtonUp}};
    // Only the edges count, so a key does not fight the touch pad for its flag.
    for (std::size_t i = 0; i < held_.size(); ++i) {
        // Through a reference: GCC 12's bounds sanitizer misreads `(ui->*kBindings[i].down)()`.
        const Binding& binding = kBindings[i];
        const bool now = input->directionHeld(binding.direction);
        if (now && !held_[i]) (ui->*binding.down)();
        if (!now && held_[i]) (ui->*binding.up)();
        held_[i] = now;
    }
    const bool smoke =
        input->keyHeld(engine::Key::Space) || input->padHeld(engine::PadButton::South);
    if (smoke && !smokeHeld_) ui->FartButtonDown();
    if (!smoke && smokeHeld_) ui->FartButtonUp();
    smokeHeld_ = smoke;

    // The full-screen ad holds the game's time itself; the menu under it would let time run on.
    if (interstitialShowing(world())) return;
    const bool menuKey =
        input->keyDown(engine::Key::Escape) || input->padDown(engine::PadButton::Start);
    const bool awayNow = input->focusLostThisFrame() || input->inBackground();
    if (awayNow && !ui->isMenuOpen()) {
        ui->openSettingMenu();
    } else if (menuKey) {
        if (ui->isMenuOpen())
            ui->closeSettingMenu();
        else
            ui->openSettingMenu();
    }
}

}  // namespace flagrunner
