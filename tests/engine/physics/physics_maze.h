#pragma once
// Small physics worlds for tests: colliders' info and a maze drawn as text.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"

namespace physics_test {

inline engine::physics::ColliderInfo solid(const char* tag) {
    return {nullptr, tag, false};
}
inline engine::physics::ColliderInfo trigger(const char* tag) {
    return {nullptr, tag, true};
}

// Adds a maze drawn as text, top row first, '#' a wall. The character at column i of the row r
// counted from the bottom is the unit cell centred on the whole-number point (i, r).
inline engine::physics::ColliderId addMaze(engine::physics::World& world,
                                           const std::vector<std::string>& topFirst) {
    const int height = static_cast<int>(topFirst.size());
    const int width = static_cast<int>(topFirst.front().size());
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(width * height));
    for (int r = 0; r < height; ++r)
        for (int i = 0; i < width; ++i)
            cells[static_cast<std::size_t>(i + r * width)] =
                topFirst[static_cast<std::size_t>(height - 1 - r)][static_cast<std::size_t>(i)] ==
                '#';
    return world.addTileGrid({-0.5f, -0.5f}, width, height, std::move(cells), solid("Wall"));
}

}  // namespace physics_test
