/*
 * Adds up frame time while the title is idle and, at the limit, creates an object carrying the
 * demo session and the autopilot, then has StartControl load the game. While that object exists
 * the count stays at zero, so a second demo can't start. DemoSession uses the same input test to
 * end the demo.
 */
#include "shell/attract_mode.h"

#include "autopilot/autopilot.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "leaderboard/initials_entry.h"
#include "shell/demo_session.h"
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
    // With no switch service the demo stays enabled; with no StartControl it can't start.
    const bool busy = (on && !on->enabled) || !start || start->isLoading() ||
                      world().find(DemoSession::kObjectName) || InitialsEntry::isOpen(world());
    if (busy || (input && anyPlayerInput(*input))) {
        idle_ = 0;
        return;
    }
    idle_ += time().unscaledDeltaTime;
    if (idle_ < kIdleSeconds) return;
    idle_ = 0;
    engine::GameObject& demo = world().createObject(DemoSession::kObjectName);
    // The session must outlive the title scene, since it restores the preferences afterwards.
    demo.keepOnSceneLoad = true;
    demo.addComponent<DemoSession>();
    demo.addComponent<Autopilot>();
    start->StartGame();
}

}  // namespace flagrunner
