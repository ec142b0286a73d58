/*
 * Shows the progress bar and runs a coroutine that starts the scene load; the operation kept in
 * async blocks a second start and drives the bar's width.
 */
#include "shell/start_control.h"

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "shell/ad_control.h"

namespace flagrunner {

namespace {
constexpr float kBarWidth = 845;  // layout units of a full progress bar
}

void StartControl::StartGame() {
    if (async) return;  // one press starts one load
    if (AdControl* ads = AdControl::control.get(); ads && ads->bannerView) ads->bannerView->hide();
    if (StatusBar) StatusBar->setActive(true);
    if (Rock) Rock->setActive(false);
    startRoutine(load());
}

engine::Routine StartControl::load() {
    async = world().loadSceneAsync("Game");
    // Async is still null here, so isLoading() stays false and StartGame() can be called again.
    if (!async) co_return;
    co_await engine::WaitForOperation{*async};
}

void StartControl::update() {
    if (!async || !StatusPrecess) return;
    // Only the width follows progress: 0.5 gives 422.5 units.
    if (auto* rect = StatusPrecess->getComponent<engine::RectTransform>())
        rect->setSize(async->progress() * kBarWidth, rect->size().y);
}

}  // namespace flagrunner
