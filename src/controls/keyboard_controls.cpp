#include "controls/keyboard_controls.h"

#include "controls/ui.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/focus_group.h"
#include "shell/interstitial.h"

namespace flagrunner {

namespace {

using engine::Direction;
using engine::Key;
using engine::PadButton;

bool pressKey(const engine::Input& in) {
    return in.keyDown(Key::Return) || in.keyDown(Key::Space) || in.padDown(PadButton::South);
}

bool backKey(const engine::Input& in) {
    return in.keyDown(Key::Escape) || in.padDown(PadButton::East);
}

// The menu under keys and buttons: directions move the focus, press activates, back closes.
void driveMenu(const engine::Input& in, UI& ui, engine::FocusGroup& focus,
               const std::array<bool, 4>& pressedNow) {
    for (const engine::PointerEvent& e : in.pointerEvents())
        if (e.phase == engine::PointerPhase::Down) focus.hideMark();
    static constexpr Direction kDirections[] = {Direction::Up, Direction::Down, Direction::Left,
                                                Direction::Right};
    for (std::size_t i = 0; i < pressedNow.size(); ++i)
        if (pressedNow[i]) focus.move(kDirections[i]);
    if (pressKey(in)) focus.press();
    if (backKey(in) && ui.isMenuOpen()) ui.closeSettingMenu();
}

}  // namespace

void KeyboardControls::inputUpdate() {
    engine::Input* input = world().service<engine::Input>();
    UI* ui = UI::control.get();
    if (!input || !ui) return;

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
    // While the menu is open the keys are the menu's: what they held is let go, and pressed
    // again once play goes on with them still down.
    const bool menuOpen = ui->isMenuOpen();
    std::array<bool, 4> pressedNow{};
    // Only the edges count, so a key does not fight the touch pad for its flag.
    for (std::size_t i = 0; i < held_.size(); ++i) {
        // Through a reference: GCC 12's bounds sanitizer misreads `(ui->*kBindings[i].down)()`.
        const Binding& binding = kBindings[i];
        const bool raw = input->directionHeld(binding.direction);
        // A key tapped within one frame is down and up again by now: its edge still counts.
        pressedNow[i] = (raw && !rawHeld_[i]) || input->directionKeyDown(binding.direction);
        rawHeld_[i] = raw;
        const bool now = raw && !menuOpen;
        if (now && !held_[i]) (ui->*binding.down)();
        if (!now && held_[i]) (ui->*binding.up)();
        held_[i] = now;
    }
    const bool smoke =
        !menuOpen && (input->keyHeld(Key::Space) || input->padHeld(PadButton::South));
    if (smoke && !smokeHeld_) ui->FartButtonDown();
    if (!smoke && smokeHeld_) ui->FartButtonUp();
    smokeHeld_ = smoke;

    // The full-screen ad holds the game's time itself and takes the keys while it is up.
    if (closeInterstitialByKey(world(), *input)) return;
    engine::FocusGroup* focus =
        ui->SettingMenu ? ui->SettingMenu->getComponent<engine::FocusGroup>() : nullptr;
    if (menuOpen) {
        if (focus) driveMenu(*input, *ui, *focus, pressedNow);
        if (ui->isMenuOpen() && (input->keyDown(Key::Escape) || input->padDown(PadButton::Start)))
            ui->closeSettingMenu();
        return;
    }
    // Leaving the window, or losing the gamepad mid-game, pauses: nobody is steering.
    if (input->focusLostThisFrame() || input->inBackground() || input->padLostThisFrame()) {
        ui->openSettingMenu();
    } else if (input->keyDown(Key::Escape) || input->padDown(PadButton::Start)) {
        ui->openSettingMenu();
        if (focus) focus->focusFirst();
    }
}

}  // namespace flagrunner
