#pragma once
// The game's two clocks (the executable's defaults; --logic-rate and --physics-rate change them).
// Red cars move a fixed distance per logic frame and the player's car a fixed 0.1 cells per
// physics step (eleven steps a cell), so together the rates set the pace:
//   player car: 66 / 11 = 6.0 cells per second;
//   lead red car, round 1 (0.0975 a frame, 11 frames a cell): 60 / 11 = 5.45 cells per second;
//   lead red car, rounds 9 on (0.1175 and 0.12 a frame, 9 frames a cell): 60 / 9 = 6.67.
// So the hunter starts slower than the player and is faster from round 9 on.

#include "engine/core/rates.h"

namespace flagrunner {

inline constexpr int kLogicFramesPerSecond = static_cast<int>(engine::kDefaultLogicRate);
inline constexpr int kPhysicsStepsPerSecond = static_cast<int>(engine::kDefaultPhysicsRate);

}  // namespace flagrunner
