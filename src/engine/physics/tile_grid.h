#pragma once
// A block of unit tiles, each solid or free, answering segment casts by walking the cells.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace engine::physics {

class TileGrid {
  public:
    // Cell (i, j) covers [origin.x + i, origin.x + i + 1] x [origin.y + j, origin.y + j + 1] and is
    // solid when solid[i + j * width] is non-zero. Missing entries count as free, extra ones are
    // dropped, and a negative size is taken as empty.
    TileGrid(Vec2 origin, int width, int height, std::vector<std::uint8_t> solid);

    Vec2 origin() const { return origin_; }
    void setOrigin(Vec2 origin) { origin_ = origin; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Cells outside the grid are free.
    bool isSolid(int i, int j) const {
        return i >= 0 && j >= 0 && i < width_ && j < height_ &&
               solid_[static_cast<std::size_t>(i + j * width_)] != 0;
    }

    // Smallest t in [0, length] at which origin + dir * t touches a solid cell, closed cells
    // included (a start on a tile, its edge or its corner gives 0). `dir` is unit length or zero.
    std::optional<float> castAgainst(Vec2 origin, Vec2 dir, float length) const;

  private:
    struct CellRange {
        int lo, hi;
    };
    bool anySolid(CellRange columns, CellRange rows) const;

    Vec2 origin_;
    int width_;
    int height_;
    std::vector<std::uint8_t> solid_;
};

}  // namespace engine::physics
