#pragma once
// The game's vibrations: a short buzz for a flag or a stun, a long one for a crash. Only the
// player's own game buzzes (not the title's demo, not a recorded game played back), and only
// with the VIBRATION option on.

namespace engine {
class World;
}

namespace flagrunner {

enum class HapticCue { Flag, Stun, Crash };

struct HapticPattern {
    int milliseconds;
    float strength;  // 0..1
};

HapticPattern hapticPattern(HapticCue cue);

// Vibrates for `cue` when the world has haptics and the player wants them.
void buzz(engine::World& world, HapticCue cue);

}  // namespace flagrunner
