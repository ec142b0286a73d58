#include "shell/demo_session.h"

#include "autopilot/scratch_prefs.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "flow/settings.h"
#include "shell/attract_mode.h"
#include "shell/interstitial.h"

namespace flagrunner {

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
