#pragma once
// Frame time as the components see it.

#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0;          // scaled seconds of this frame (0 while the time scale is 0)
    float unscaledDeltaTime = 0;  // real seconds of this frame
    float fixedDeltaTime = 1.0f / 60.0f;  // seconds of one physics step
    double time = 0;                      // scaled seconds since the world started
    double unscaledTime = 0;
    float timeScale = 1;  // 0 halts physics steps and waits; frames go on
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;  // true inside physics-step callbacks
    // The game time the frame being drawn shows: a little behind the newest state, so that
    // what moves can be drawn between two states it really had (Interpolated).
    double drawTime = 0;
};

}  // namespace engine
