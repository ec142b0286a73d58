#include "replay/control_state.h"

#include "shell/interstitial.h"
#include "controls/ui.h"
#include "engine/core/world.h"
#include "flow/settings.h"
#include "platform/joystick_control.h"
#include "shell/start_control.h"

namespace flagrunner::replay {

namespace {

struct Button {
    std::uint16_t bit;
    bool UI::*flag;
    void (UI::*down)();
    void (UI::*up)();
};
constexpr Button kButtons[] = {
    {kRight, &UI::isPressRight, &UI::RightButtonDown, &UI::RightButtonUp},
    {kLeft, &UI::isPressLeft, &UI::LeftButtonDown, &UI::LeftButtonUp},
    {kUp, &UI::isPressUp, &UI::UpButtonDown, &UI::UpButtonUp},
    {kDown, &UI::isPressDown, &UI::DownButtonDown, &UI::DownButtonUp},
    {kSmoke, &UI::isPressFart, &UI::FartButtonDown, &UI::FartButtonUp}};

StartControl* titleStart(const engine::World& world) {
    engine::GameObject* o = world.find("StartControl");
    return o ? o->getComponent<StartControl>() : nullptr;
}

}  // namespace

std::uint16_t readControls(engine::World& world) {
    std::uint16_t state = 0;
    if (const UI* ui = UI::control.get()) {
        for (const Button& b : kButtons)
            if (ui->*b.flag) state |= b.bit;
        if (ui->isMenuOpen()) state |= kMenuOpen;
        if (!ui->IsJoystick) state |= kPadScheme;
        if (const platform::JoystickControl* stick = ui->singleJoystick.get()) {
            const auto direction = static_cast<std::uint16_t>(pickStickDirection(stick->inputVector()));
            state |= static_cast<std::uint16_t>(direction << kStickShift);
        }
    }
    if (const StartControl* start = titleStart(world); start && start->isLoading())
        state |= kTitleLoading;
    if (interstitialShowing(world)) state |= kAdShowing;
    return state;
}

void applyControls(engine::World& world, std::uint16_t state) {
    if (!(state & kAdShowing)) closeInterstitial(world);
    if (UI* ui = UI::control.get()) {
        for (const Button& b : kButtons) {
            const bool want = (state & b.bit) != 0;
            if (want && !(ui->*b.flag)) (ui->*b.down)();
            if (!want && (ui->*b.flag)) (ui->*b.up)();
        }
        const bool joystick = (state & kPadScheme) == 0;
        if (joystick != ui->IsJoystick) {
            ui->IsJoystick = joystick;
            ui->setControlActive();
        }
        if (platform::JoystickControl* stick = ui->singleJoystick.get()) {
            // Only the direction the stick picks matters to the game, so a unit push that way
            // steers exactly as the finger did.
            const auto direction = static_cast<StickDirection>((state & kStickMask) >> kStickShift);
            engine::Vec2 push;
            if (direction == StickDirection::Right) push = {1, 0};
            if (direction == StickDirection::Left) push = {-1, 0};
            if (direction == StickDirection::Up) push = {0, 1};
            if (direction == StickDirection::Down) push = {0, -1};
            if (!(stick->inputVector() == push)) stick->drive(push);
        }
        const bool menu = (state & kMenuOpen) != 0;
        if (menu && !ui->isMenuOpen()) ui->openSettingMenu();
        if (!menu && ui->isMenuOpen()) ui->closeSettingMenu();
    }
    if (state & kTitleLoading) {
        if (StartControl* start = titleStart(world); start && !start->isLoading())
            start->StartGame();
    }
    if (state & kLeavesGame) {
        // The way out the menu takes. When the game is over and loads the title by itself this
        // frame, taking it as well changes nothing.
        Settings* settings = Settings::control.get();
        if (settings && world.activeScene() == "Game") settings->exit();
    }
}

}  // namespace flagrunner::replay
