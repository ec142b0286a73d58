/*
 * Links the toggle and the screen both ways: awake() turns the player's flips into requests, and
 * update() copies the screen's actual state back, so a request that does not take effect leaves no
 * wrong mark.
 */
#include "controls/fullscreen_switch.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/ui/toggle.h"

namespace flagrunner {

void FullscreenSwitch::awake() {
    auto* toggle = gameObject().getComponent<engine::Toggle>();
    if (!toggle) return;
    engine::World* w = &world();
    toggle->onValueChanged.add([w](bool on) {
        if (auto* screen = w->service<engine::Screen>()) screen->requestFullscreen(on);
    });
}

void FullscreenSwitch::update() {
    auto* toggle = gameObject().getComponent<engine::Toggle>();
    const auto* screen = world().service<engine::Screen>();
    // Without the notification, this correction does not come back as a new request.
    if (toggle && screen && toggle->isOn() != screen->fullscreen)
        toggle->setIsOnWithoutNotify(screen->fullscreen);
}

}  // namespace flagrunner
