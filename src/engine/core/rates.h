#pragma once
// The loop's default rates and its catch-up caps. After a slow frame the loop makes up the time
// owed with extra frames and steps, up to these caps; lag beyond them (a stall: the window
// dragged, the machine asleep) is dropped rather than raced through.

namespace engine {

inline constexpr double kDefaultLogicRate = 60;    // frames of game logic per second
inline constexpr double kDefaultPhysicsRate = 66;  // physics steps per second

inline constexpr int kMaxCatchUpFrames = 5;  // logic frames run for one display frame
inline constexpr int kMaxStepsPerFrame = 8;  // physics steps run in one logic frame

}  // namespace engine
