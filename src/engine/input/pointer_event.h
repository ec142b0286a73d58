#pragma once
// A press, move or release of one pointer (a finger, or the mouse as a finger), in canvas units.

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

enum class PointerPhase : std::uint8_t { Down, Move, Up, Cancel };

struct PointerEvent {
    std::int64_t pointerId = 0;  // each finger its own id; the mouse is kMousePointer
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;  // canvas units, origin bottom-left, y up
    static constexpr std::int64_t kMousePointer = -1;
};

}  // namespace engine
