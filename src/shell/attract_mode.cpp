#include "shell/attract_mode.h"

#include "autopilot/autopilot.h"
#include "autopilot/scratch_prefs.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "flow/settings.h"
#include "shell/interstitial.h"
#include "shell/start_control.h"

namespace flagrunner {

bool anyPlayerInput(const engine::Input& input) {
    for (std::size_t k = 0; k < engine::kKeyCount; ++k)
        if (input.keyDown(static_cast<engine::Key>(k))) return true;
    for (std::size_t b = 0; b < engine::kPadButtonCount; ++b)
        if (input.padDown(static_cast<engine::PadButton>(b))) return true;
    for (const engine::PointerEvent& e : input.pointerEvents())
        if (e.phase == engine::PointerPhase::Down) return true;
    return false;
}

void AttractMode::update() {
    const AttractModeSwitch* on = world().service<AttractModeSwitch>();
    StartControl* start = gameObject().getComponent<StartControl>();
    const engine::Input* input = world().service<engine::Input>();
    const bool busy = (on && !on->enabled) || !start || start->isLoading() ||
                      world().find(DemoSession::kObjectName);
    if (busy || (input && anyPlayerInput(*input))) {
        idle_ = 0;
        return;
    }
    idle_ += time().unscaledDeltaTime;
    if (idle_ < kIdleSeconds) return;
    idle_ = 0;
    engine::GameObject& demo = world().createObject(DemoSession::kObjectName);
    demo.keepOnSceneLoad = true;
    demo.addComponent<DemoSession>();
    demo.addComponent<Autopilot>();
    start->StartGame();
}

DemoSession::DemoSession() = default;
DemoSession::~DemoSession() = default;

void DemoSession::awake() {
    prefs_ = std::make_unique<ScratchPrefs>(world());
}

void DemoSession::update() {
    const bool inGame = world().activeScene() == "Game";
    seenGame_ |= inGame;
    if (seenGame_ && !inGame) {  // back on the title: the demo is over
        prefs_->restore();
        world().destroy(&gameObject());
        return;
    }
    if (const engine::Input* input = world().service<engine::Input>();
        input && anyPlayerInput(*input))
        ending_ = true;
    closeInterstitial(world());  // nobody is there to close the game-over ad of a demo
}

void DemoSession::lateUpdate() {
    // Late in the frame, after the keys' own effects (a menu opened by Escape) and the game's
    // last saving, so the title is built next with time running and the player's high score.
    Settings* settings = Settings::control.get();
    if (ending_ && settings && world().activeScene() == "Game") {
        exitAsked_ = true;
        settings->exit();
    }
    if (exitAsked_ || (settings && settings->Lives <= 0)) prefs_->restore();
}

}  // namespace flagrunner
