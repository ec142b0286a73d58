#pragma once
// RectCover: whether whole-pixel rectangles together cover an area, and which parts of it they
// leave bare. The software renderer uses it to skip drawing what later opaque quads hide.
// The rectangles may overlap, reach outside the area or be empty.

#include <span>
#include <vector>

#include "engine/assets/texture.h"

namespace engine {

class RectCover {
  public:
    // True when every pixel of `area` lies in at least one of `rects`.
    bool covers(const RectInt& area, std::span<const RectInt> rects);
    // The parts of `area` none of `rects` covers, as few rectangles as a band-by-band sweep
    // gives (valid until the next call).
    const std::vector<RectInt>& uncovered(const RectInt& area, std::span<const RectInt> rects);

  private:
    // Cuts `area` at every edge of the rectangles into a grid and marks the grid's cells that a
    // rectangle covers. Returns false when the area is empty.
    bool mark(const RectInt& area, std::span<const RectInt> rects);
    bool covered(std::size_t column, std::size_t row) const {
        return cells_[row * (xs_.size() - 1) + column] != 0;
    }

    // Kept between calls so that a frame allocates nothing once warmed up.
    std::vector<RectInt> clipped_;
    std::vector<int> xs_, ys_;
    std::vector<unsigned char> cells_;
    std::vector<RectInt> bare_;
};

}  // namespace engine
