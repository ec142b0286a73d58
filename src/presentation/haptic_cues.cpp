/*
 * Turns a cue into a fixed length and strength for the world's haptics service; buzz checks the
 * service, the player's option, playback and the demo in turn, and any one of them drops the cue
 * silently.
 */
#include "presentation/haptic_cues.h"

#include "controls/play_options.h"
#include "engine/core/world.h"
#include "engine/input/haptics.h"
#include "shell/demo_label.h"
#include "shell/demo_session.h"

namespace flagrunner {

HapticPattern hapticPattern(HapticCue cue) {
    switch (cue) {
        case HapticCue::Flag:
            return {25, 0.35f};
        case HapticCue::Stun:
            return {40, 0.6f};
        case HapticCue::Crash:
            return {280, 1.0f};
    }
    // Reached only by a value outside the enum, which gets a pattern of no length.
    return {0, 0};
}

void buzz(engine::World& world, HapticCue cue) {
    engine::Haptics* haptics = world.service<engine::Haptics>();
    if (!haptics || !playOptions().vibration) return;
    if (world.service<ReplayPlayback>() || world.find(DemoSession::kObjectName)) return;
    const HapticPattern p = hapticPattern(cue);
    haptics->vibrate(p.milliseconds, p.strength);
}

}  // namespace flagrunner
