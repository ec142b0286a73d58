#pragma once
// What the autopilot knows of a moment of play: where the player's car is and where it goes
// next, the hunters, the rocks and the flags left. Filled from the scene by the autopilot
// component, or by hand in tests.

#include <array>
#include <cstddef>

#include "engine/core/math.h"
#include "flow/flag_kinds.h"

namespace flagrunner::autopilot {

using engine::Vec2;

struct Hunter {
    Vec2 position;
    Vec2 next;             // the cell centre it drives to
    float pace = 1;        // cells it drives while the player's car drives one
    float delayCells = 0;  // how long (in the player's cells) before it can move again
    bool parked = false;   // standing still for good (a challenging stage with fuel left)
};

struct FlagSpot {
    Vec2 position;
    FlagEffect effect = FlagEffect::None;  // what taking it does, from its kind
};

// Fixed-size lists: the game has at most five hunters, nine rocks and ten flags.
template <class T, std::size_t N>
struct SmallList {
    std::array<T, N> items{};
    std::size_t size = 0;
    void clear() { size = 0; }
    void push(const T& t) {
        if (size < N) items[size++] = t;
    }
    const T* begin() const { return items.data(); }
    const T* end() const { return items.data() + size; }
};

struct Situation {
    Vec2 carPosition;
    Vec2 carDestination;  // the cell centre where the car next decides
    Vec2 carDirection;    // its travel direction, zero before the first trip
    float fuel = 0;
    bool smokeArmed = false;
    // Cells of safety margin given up: grows while no flag has been taken for a long time, so a
    // hunter that hangs about between the car and the last flags cannot hold the round up.
    float risk = 0;
    // The last resort: head for the nearest flag the car can reach at all, hunters or not, so
    // that the round goes on (a flag taken or the car lost) however the hunters hang about.
    bool reckless = false;
    SmallList<Hunter, 8> hunters;
    SmallList<Vec2, 16> rocks;
    SmallList<FlagSpot, 16> flags;
};

struct Decision {
    int direction = -1;  // index into kDirections; -1: no preference
    bool smoke = false;
    bool towardFlag = false;  // false: no safe way to a flag, the car is keeping away
};

}  // namespace flagrunner::autopilot
