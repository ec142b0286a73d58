#include "engine/physics/tile_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/physics/shape_tests.h"

namespace engine::physics {

namespace {

// Two line crossings closer than this (in world units along the cast) are treated as one pass
// through a corner, so a diagonal through the shared corner of two tiles touches both of them
// even when rounding puts one crossing a hair before the other.
constexpr float kCornerTolerance = 1e-5f;

constexpr float kNever = std::numeric_limits<float>::infinity();

int stepSign(float d) {
    return d > 0.0f ? 1 : (d < 0.0f ? -1 : 0);
}

// Where the next grid line on one axis is crossed, moving from cell `cell` with step `sign`.
float nextCrossing(int cell, int sign, float start, float dir) {
    if (sign > 0) return (static_cast<float>(cell + 1) - start) / dir;
    if (sign < 0) return (static_cast<float>(cell) - start) / dir;
    return kNever;
}

}  // namespace

TileGrid::TileGrid(Vec2 origin, int width, int height, std::vector<std::uint8_t> solid)
    : origin_(origin),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      solid_(std::move(solid)) {
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    solid_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
}

bool TileGrid::anySolid(CellRange columns, CellRange rows) const {
    for (int j = rows.lo; j <= rows.hi; ++j)
        for (int i = columns.lo; i <= columns.hi; ++i)
            if (isSolid(i, j)) return true;
    return false;
}

std::optional<float> TileGrid::castAgainst(Vec2 origin, Vec2 dir, float length) const {
    if (width_ == 0) return std::nullopt;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(dir.x) ||
        !std::isfinite(dir.y) || !std::isfinite(length))
        return std::nullopt;
    const Vec2 u = origin - origin_;  // grid-local: cell (i, j) is [i, i+1] x [j, j+1]

    // Keep the walk inside the grid's rectangle; its length then stays below width + height.
    float t0 = 0.0f;
    float t1 = length;
    if (!clipToSlab(u.x, dir.x, 0.0f, static_cast<float>(width_), t0, t1) ||
        !clipToSlab(u.y, dir.y, 0.0f, static_cast<float>(height_), t0, t1))
        return std::nullopt;
    Vec2 p = t0 > 0.0f ? u + dir * t0 : u;
    p.x = std::clamp(p.x, 0.0f, static_cast<float>(width_));
    p.y = std::clamp(p.y, 0.0f, static_cast<float>(height_));

    // A coordinate on a grid line touches the cells on both sides of it.
    auto touched = [](float c, int n) {
        return CellRange{std::max(static_cast<int>(std::ceil(c)) - 1, 0),
                         std::min(static_cast<int>(std::floor(c)), n - 1)};
    };
    CellRange cols = touched(p.x, width_);
    CellRange rows = touched(p.y, height_);
    if (anySolid(cols, rows)) return t0;

    const int sx = stepSign(dir.x);
    const int sy = stepSign(dir.y);
    if (sx == 0 && sy == 0) return std::nullopt;
    // Along a moving axis the cast runs through one cell at a time: the one it is heading into.
    // Along a still axis it keeps touching both cells when it runs exactly on a grid line.
    if (sx > 0) cols.lo = cols.hi;
    if (sx < 0) cols.hi = cols.lo;
    if (sy > 0) rows.lo = rows.hi;
    if (sy < 0) rows.hi = rows.lo;

    for (;;) {
        const float nx = nextCrossing(cols.lo, sx, u.x, dir.x);
        const float ny = nextCrossing(rows.lo, sy, u.y, dir.y);
        const float t = std::min(nx, ny);
        if (t > t1) return std::nullopt;
        const float at = std::max(t, t0);
        const bool crossX = sx != 0 && nx <= ny + kCornerTolerance;
        const bool crossY = sy != 0 && ny <= nx + kCornerTolerance;
        if (crossX && crossY) {
            // Through a corner: the diagonal cell and both cells beside it touch that point.
            const int i = cols.lo + sx;
            const int j = rows.lo + sy;
            if (isSolid(i, j) || isSolid(i - sx, j) || isSolid(i, j - sy)) return at;
            cols = {i, i};
            rows = {j, j};
        } else if (crossX) {
            const int i = cols.lo + sx;
            cols = {i, i};
            if (anySolid(cols, rows)) return at;
        } else {
            const int j = rows.lo + sy;
            rows = {j, j};
            if (anySolid(cols, rows)) return at;
        }
        if (cols.lo < 0 || cols.lo >= width_ || rows.lo < 0 || rows.lo >= height_)
            return std::nullopt;
    }
}

}  // namespace engine::physics
