#pragma once
// ControlState: everything the player can change in one moment of a game, packed in 16 bits:
// the five press flags, whether the settings menu is open, whether the title has started
// loading a game, whether the play scene is being left for the title this frame, whether
// the full-screen ad is up, the control scheme, where the joystick points, whether the
// title's demo is playing (which only the run's summary reads) and whether the autopilot
// drives (which only the leaderboard's server reads: it lists a person's games). Read from
// the scene when recording; written back through the same handlers the controls use when
// replaying.

#include <cstdint>

#include "autopilot/autoplay.h"
#include "engine/core/find_cache.h"
#include "shell/demo_session.h"

namespace flagrunner::replay {

enum ControlBit : std::uint16_t {
    kRight = 1 << 0,
    kLeft = 1 << 1,
    kUp = 1 << 2,
    kDown = 1 << 3,
    kSmoke = 1 << 4,
    kMenuOpen = 1 << 5,
    kTitleLoading = 1 << 6,  // the title's start was pressed and the game is loading
    kLeavesGame = 1 << 7,    // the play scene is left for the title at the end of this frame
    kAdShowing = 1 << 8,     // the full-screen ad covers the game
    kPadScheme = 1 << 9,     // the four-button pad is the chosen scheme, not the joystick
    kDemoPlaying = 1 << 13,  // the title's demo is playing: the game under way is not the player's
    kAutopilotDriving = 1 << 14,  // the built-in autopilot, not a person, has the controls
};
// Bits no build sets: a tape that holds them was not recorded by the game.
inline constexpr std::uint16_t kUnusedControlBits = 1 << 15;
// Bits 10 to 12 hold where the on-screen joystick points (a StickDirection).
inline constexpr int kStickShift = 10;
inline constexpr std::uint16_t kStickMask = 7 << kStickShift;

// The objects readControls looks for, kept from frame to frame by whoever reads every frame.
struct ControlFinds {
    engine::FindCache start{"StartControl"};
    engine::FindCache demo{DemoSession::kObjectName};
    engine::FindCache autoplay{AutoplayDirector::kObjectName};
};

// The controls as they stand (kLeavesGame is never read; the recorder learns it a frame later).
std::uint16_t readControls(engine::World& world, ControlFinds& finds);
std::uint16_t readControls(engine::World& world);

// Makes the scene's controls match `state`: presses and releases buttons whose flag differs,
// opens or closes the menu, presses the title's start, leaves the play scene for the title and
// closes the full-screen ad when the recording did so.
void applyControls(engine::World& world, std::uint16_t state);

}  // namespace flagrunner::replay
