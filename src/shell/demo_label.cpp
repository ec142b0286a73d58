/*
 * Picks the demo or replay text, the demo winning if both apply, and blinks the label on unscaled
 * time.
 */
#include "shell/demo_label.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"

namespace flagrunner {

void DemoLabel::update() {
    if (!label) return;
    age_ += world().time().unscaledDeltaTime;
    const bool demo = demo_.get(world()) != nullptr;
    const bool replay = !demo && world().service<ReplayPlayback>();
    if (replay && label->text != kReplayText) label->text = kReplayText;
    if (demo && label->text != kDemoText) label->text = kDemoText;
    // Four 0.8 s steps make a 3.2 s cycle: shown for 2.4 s, hidden for 0.8 s.
    label->gameObject().setActive((demo || replay) &&
                                  static_cast<int>(age_ / kBlinkSeconds) % 4 != 3);
}

}  // namespace flagrunner
