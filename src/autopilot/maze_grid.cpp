/*
 * Turns a wall tilemap or rows of text into a flat array of wall bytes, and converts between world
 * points, cell indices and directions. An index is column + row * width with rows counted from the
 * bottom, so the indices hold only until the next read changes the size or the corner.
 */
#include "autopilot/maze_grid.h"

#include <cmath>
#include <cstring>

#include "engine/core/tilemap.h"

namespace flagrunner::autopilot {

void MazeGrid::read(const engine::Tilemap& map) {
    const engine::BoundsInt b = map.cellBounds();
    width_ = b.size.x;
    height_ = b.size.y;
    left_ = -kOriginX;
    bottom_ = -kOriginY;
    walls_.assign(static_cast<std::size_t>(cellCount()), 1);
    for (int j = 0; j < height_; ++j)
        for (int i = 0; i < width_; ++i)
            walls_[static_cast<std::size_t>(i + j * width_)] = map.hasTile(i, j) ? 1 : 0;
}

void MazeGrid::readAscii(int left, int top, const std::vector<const char*>& rows) {
    width_ = 0;
    for (const char* r : rows) width_ = std::max(width_, static_cast<int>(std::strlen(r)));
    height_ = static_cast<int>(rows.size());
    left_ = left;
    // The top row is itself at `top`: with top 5 and 3 rows, the bottom row is world y 3.
    bottom_ = top - height_ + 1;
    // Starts as all wall, so the columns a short row lacks stay closed.
    walls_.assign(static_cast<std::size_t>(cellCount()), 1);
    for (int r = 0; r < height_; ++r) {
        const char* row = rows[static_cast<std::size_t>(r)];
        const int len = static_cast<int>(std::strlen(row));
        for (int c = 0; c < len; ++c)
            walls_[static_cast<std::size_t>(c + (height_ - 1 - r) * width_)] =
                row[c] == '#' ? 1 : 0;
    }
}

int MazeGrid::cellAt(int x, int y) const {
    const int i = x - left_, j = y - bottom_;
    // Column and row are checked before the index is formed: a column one past the right edge
    // would otherwise name the first cell of the row above.
    if (i < 0 || j < 0 || i >= width_ || j >= height_) return kNone;
    return i + j * width_;
}

int MazeGrid::cellAt(engine::Vec2 world) const {
    return cellAt(static_cast<int>(std::lround(world.x)), static_cast<int>(std::lround(world.y)));
}

engine::Vec2 MazeGrid::centreOf(int cell) const {
    return {static_cast<float>(cell % width_ + left_), static_cast<float>(cell / width_ + bottom_)};
}

int MazeGrid::neighbour(int cell, int d) const {
    if (cell == kNone) return kNone;
    // The edge checks on the column keep a step right or left from wrapping into another row.
    const int i = cell % width_, j = cell / width_;
    switch (d) {
        case 0:
            return i + 1 < width_ ? cell + 1 : kNone;
        case 1:
            return i > 0 ? cell - 1 : kNone;
        case 2:
            return j + 1 < height_ ? cell + width_ : kNone;
        case 3:
            return j > 0 ? cell - width_ : kNone;
        default:
            return kNone;
    }
}

int directionIndex(engine::Vec2 d) {
    for (int i = 0; i < 4; ++i)
        if (kDirections[i] == d) return i;
    return -1;
}

}  // namespace flagrunner::autopilot
