#include "replay/control_state.h"

#include <iterator>
#include <memory>

#include "autopilot/autopilot.h"
#include "autopilot/player_buttons.h"
#include "controls/ui.h"
#include "engine/core/world.h"
#include "flow/settings.h"
#include "platform/joystick_control.h"
#include "shell/demo_session.h"
#include "shell/interstitial.h"
#include "shell/start_control.h"

namespace flagrunner::replay {

namespace {

// The bit of each of the player's buttons, in kPlayerButtons' order.
constexpr std::uint16_t kButtonBits[] = {kRight, kLeft, kUp, kDown, kSmoke};
static_assert(std::size(kButtonBits) == std::size(kPlayerButtons));

StartControl* titleStart(const engine::World& world) {
    engine::GameObject* o = world.find("StartControl");
    return o ? o->getComponent<StartControl>() : nullptr;
}

// A game's tape opens in the play scene of a fresh app, where no ad is ever made (the title
// makes them). Where the recording's game-over ad held the game's time, the replay holds it for
// the same frames, or the game would go on to its end sooner than it was played.
struct RecordedAdHold {
    bool holding = false;
    float scaleBefore = 1;
};

void holdTimeAsTheAdDid(engine::World& world, bool adUp) {
    auto* hold = world.service<RecordedAdHold>();
    if (adUp && !interstitialShowing(world)) {
        if (!hold) hold = &world.setService(std::make_shared<RecordedAdHold>());
        if (hold->holding) return;
        hold->holding = true;
        hold->scaleBefore = world.time().timeScale;
        world.setTimeScale(0);
    } else if (!adUp && hold && hold->holding) {
        hold->holding = false;
        if (world.time().timeScale == 0) world.setTimeScale(hold->scaleBefore);
    }
}

}  // namespace

std::uint16_t readControls(engine::World& world) {
    ControlFinds finds;
    return readControls(world, finds);
}

std::uint16_t readControls(engine::World& world, ControlFinds& finds) {
    std::uint16_t state = 0;
    if (const UI* ui = UI::control.get()) {
        for (std::size_t i = 0; i < std::size(kPlayerButtons); ++i)
            if (ui->*kPlayerButtons[i].flag) state |= kButtonBits[i];
        if (ui->isMenuOpen()) state |= kMenuOpen;
        if (!ui->IsJoystick) state |= kPadScheme;
        if (const platform::JoystickControl* stick = ui->singleJoystick.get()) {
            const auto direction =
                static_cast<std::uint16_t>(pickStickDirection(stick->inputVector()));
            state |= static_cast<std::uint16_t>(direction << kStickShift);
        }
    }
    if (engine::GameObject* title = finds.start.get(world))
        if (const auto* start = title->getComponent<StartControl>(); start && start->isLoading())
            state |= kTitleLoading;
    if (interstitialShowing(world)) state |= kAdShowing;
    if (finds.demo.get(world)) state |= kDemoPlaying;
    if (engine::GameObject* autoplay = finds.autoplay.get(world))
        if (const Autopilot* pilot = autoplay->getComponent<Autopilot>(); pilot && pilot->drives())
            state |= kAutopilotDriving;
    return state;
}

void applyControls(engine::World& world, std::uint16_t state) {
    if (!(state & kAdShowing)) closeInterstitial(world);
    holdTimeAsTheAdDid(world, (state & kAdShowing) != 0);
    if (UI* ui = UI::control.get()) {
        for (std::size_t i = 0; i < std::size(kPlayerButtons); ++i)
            holdButton(*ui, kPlayerButtons[i], (state & kButtonBits[i]) != 0);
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
