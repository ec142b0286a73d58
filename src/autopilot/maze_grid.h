#pragma once
// MazeGrid: the maze as the autopilot plans on it, one byte per cell (wall or free), in the
// same cells the cars drive: world cell (x, y) is block cell (x + 22, y + 32) of the wall map.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "flow/maze_cells.h"

namespace engine {
class Tilemap;
}

namespace flagrunner::autopilot {

class MazeGrid {
  public:
    static constexpr int kOriginX = kCellOriginX,
                         kOriginY = kCellOriginY;  // block cell of world (0, 0)
    static constexpr int kNone = -1;

    // Reads the walls of `map`; every cell outside it counts as wall.
    void read(const engine::Tilemap& map);
    // A grid from rows of text ('#' wall), top row first; the first character of the top row is
    // world cell (left, top). For tests and small fixtures.
    void readAscii(int left, int top, const std::vector<const char*>& rows);

    int width() const { return width_; }
    int height() const { return height_; }
    int cellCount() const { return width_ * height_; }
    // The cell holding a world point (rounded to the nearest cell centre), or kNone outside.
    int cellAt(engine::Vec2 world) const;
    int cellAt(int x, int y) const;
    engine::Vec2 centreOf(int cell) const;
    bool isWall(int cell) const {
        return cell == kNone || walls_[static_cast<std::size_t>(cell)] != 0;
    }
    // The neighbour one step in direction d (0 right, 1 left, 2 up, 3 down), or kNone.
    int neighbour(int cell, int d) const;

  private:
    int width_ = 0, height_ = 0;
    int left_ = -kOriginX, bottom_ = -kOriginY;  // world cell of index 0
    std::vector<std::uint8_t> walls_;
};

// The four directions in the order the planner tries them: right, left, up, down.
inline constexpr engine::Vec2 kDirections[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
// The index of a unit direction in kDirections, or -1 for zero or a diagonal.
int directionIndex(engine::Vec2 d);

}  // namespace flagrunner::autopilot
