#include "shell/start_keys.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "leaderboard/initials_entry.h"
#include "shell/demo_session.h"
#include "shell/interstitial.h"
#include "shell/start_control.h"

namespace flagrunner {

void StartKeys::update() {
    const engine::Input* input = world().service<engine::Input>();
    StartControl* start = gameObject().getComponent<StartControl>();
    if (!input || !start) return;
    if (closeInterstitialByKey(world(), *input)) return;
    // A key that ends the demo only ends it; keys that enter initials only enter them.
    if (world().find(DemoSession::kObjectName) || InitialsEntry::holdsKeys(world())) return;
    using engine::Key;
    using engine::PadButton;
    if (input->keyDown(Key::Return) || input->keyDown(Key::Space) ||
        input->padDown(PadButton::South) || input->padDown(PadButton::Start))
        start->StartGame();
}

}  // namespace flagrunner
