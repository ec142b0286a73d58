/*
 * Adds the controls for watching a recording: one button for each speed in WatchBar::kSpeeds, and
 * a pause button. The buttons are created on the canvas with default places, and WatchBar keeps
 * pointers to them and receives their clicks.
 */
#include "scenes/watch_builder.h"

#include <string>

#include "controls/watch_bar.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "presentation/game_layout.h"
#include "scenes/ui_builder.h"
#include "shell/demo_label.h"

namespace flagrunner {

namespace {
using ui::Place;

// When text is given it receives the label, so that the caller can change the wording later, as
// the pause button needs.
engine::Button& barButton(engine::World& w, engine::GameObject* bar, const std::string& name,
                          const std::string& label, engine::Text** text = nullptr) {
    engine::Button& b = ui::slicedButton(w, name, bar, Place{}, 1);
    engine::Text& t =
        ui::text(w, name + "Label", &b.gameObject(), Place{}, label, kMinNumberHeight);
    ui::fillParent(t);
    if (text) *text = &t;
    return b;
}
}  // namespace

void buildWatchBar(engine::World& w, engine::GameObject* canvas) {
    // Without a playback service there is nothing to control, and the canvas is left as it was.
    if (!w.service<ReplayPlayback>()) return;
    engine::GameObject& bar = ui::node(w, "WatchBar", canvas, Place{{0, 0}, {0, 0}, {}, {0, 0}});
    auto& watch = bar.addComponent<WatchBar>();
    for (std::size_t i = 0; i < WatchBar::kSpeeds.size(); ++i) {
        // Copied for the handler below, so that each button keeps its own speed after the loop
        // moves on; a speed of 2 gives "WatchSpeed2" labelled "2X".
        const int speed = WatchBar::kSpeeds[i];
        engine::Button& b =
            barButton(w, canvas, "WatchSpeed" + std::to_string(speed), std::to_string(speed) + "X");
        b.onClick.add([&watch, speed] { watch.setSpeed(speed); });
        // Stored at the index of its speed, so speedButtons[i] belongs to kSpeeds[i].
        watch.speedButtons[i] = &b.gameObject();
    }
    engine::Button& pause = barButton(w, canvas, "WatchPause", "PAUSE", &watch.pauseLabel);
    pause.onClick.add([&watch] { watch.togglePause(); });
    watch.pauseButton = &pause.gameObject();
}

}  // namespace flagrunner
