// The page pauses the game the moment it is hidden or loses focus: a hidden page runs no frame,
// so an event queued for the next one would be seen only on return. Browser build only.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include "controls/ui.h"
#include "engine/app/app.h"
#include "shell/interstitial.h"

namespace {

flagrunner::UI* runningUi() {
    return engine::App::browserApp() ? flagrunner::UI::control.get() : nullptr;
}

bool interstitialUp() {
    engine::App* app = engine::App::browserApp();
    return app && flagrunner::interstitialShowing(app->world());
}

}  // namespace

extern "C" {

// Opens the settings menu (which stops the game's time) when a game is in play. The full-screen
// ad holds the game's time itself, so the menu stays shut under it, as for a key.
EMSCRIPTEN_KEEPALIVE void flagrunner_pause() {
    flagrunner::UI* ui = runningUi();
    if (ui && !ui->isMenuOpen() && !interstitialUp()) ui->openSettingMenu();
}

// 1 while the game's time stands still for the player (the menu or the full-screen ad is up).
EMSCRIPTEN_KEEPALIVE int flagrunner_is_paused() {
    flagrunner::UI* ui = runningUi();
    return (ui && ui->isMenuOpen()) || interstitialUp() ? 1 : 0;
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
