#include "shell/demo_session.h"

#include "autopilot/scratch_prefs.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "flow/settings.h"
#include "leaderboard/last_game.h"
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
    // The game over leaves its game for the title in the frame that switches to it. Nobody
    // played the demo's: it enters no table and asks for no initials. Until then the game
    // over's own saving goes to the scratch copy.
    if (takeLastGame(world())) gameOver_ = true;
    if (exitAsked_ || gameOver_) prefs_->restore();
}

}  // namespace flagrunner
