/*
 * Answers coverage questions exactly by cutting the area along each rectangle edge inside it, so
 * that a cell of the resulting uneven grid is either wholly covered or wholly bare. Both queries
 * build that grid through mark and then read the cells, overwriting the buffers of the call
 * before. The cost follows the number of edges, not the number of pixels.
 */
#include "engine/render/rect_cover.h"

#include <algorithm>

namespace engine {

namespace {

void sortUnique(std::vector<int>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

std::size_t indexOf(const std::vector<int>& edges, int value) {
    return static_cast<std::size_t>(std::lower_bound(edges.begin(), edges.end(), value) -
                                    edges.begin());
}

}  // namespace

bool RectCover::mark(const RectInt& area, std::span<const RectInt> rects) {
    if (area.w <= 0 || area.h <= 0) return false;
    const int ax1 = area.x + area.w, ay1 = area.y + area.h;
    clipped_.clear();
    // The area's own edges go in first, so the grid spans all of it even when no rectangle touches
    // it.
    xs_.assign({area.x, ax1});
    ys_.assign({area.y, ay1});
    for (const RectInt& r : rects) {
        const int x0 = std::max(r.x, area.x), x1 = std::min(r.x + r.w, ax1);
        const int y0 = std::max(r.y, area.y), y1 = std::min(r.y + r.h, ay1);
        // Rectangles that are empty or lie outside the area add no edges.
        if (x1 <= x0 || y1 <= y0) continue;
        clipped_.push_back({x0, y0, x1 - x0, y1 - y0});
        xs_.push_back(x0);
        xs_.push_back(x1);
        ys_.push_back(y0);
        ys_.push_back(y1);
    }
    sortUnique(xs_);
    sortUnique(ys_);
    const std::size_t columns = xs_.size() - 1;
    cells_.assign(columns * (ys_.size() - 1), 0);
    for (const RectInt& r : clipped_) {
        // Every clipped edge was put into the lists, so the search finds its exact position and
        // the index range matches the rectangle.
        const std::size_t i0 = indexOf(xs_, r.x), i1 = indexOf(xs_, r.x + r.w);
        const std::size_t j0 = indexOf(ys_, r.y), j1 = indexOf(ys_, r.y + r.h);
        for (std::size_t j = j0; j < j1; ++j)
            std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(j * columns + i0), i1 - i0, 1);
    }
    return true;
}

bool RectCover::covers(const RectInt& area, std::span<const RectInt> rects) {
    if (area.w <= 0 || area.h <= 0) return true;
    // Too little area to cover it: the usual answer, found without building the grid.
    long long sum = 0;
    // Widened before multiplying, since the product of two int sides may not fit an int.
    const long long needed = static_cast<long long>(area.w) * area.h;
    for (const RectInt& r : rects) {
        const int x0 = std::max(r.x, area.x), x1 = std::min(r.x + r.w, area.x + area.w);
        const int y0 = std::max(r.y, area.y), y1 = std::min(r.y + r.h, area.y + area.h);
        if (x1 > x0 && y1 > y0) sum += static_cast<long long>(x1 - x0) * (y1 - y0);
    }
    // Overlaps are counted twice, so a large enough sum proves nothing and the grid has to decide;
    // a smaller one does rule out full cover.
    if (sum < needed) return false;
    mark(area, rects);
    return std::all_of(cells_.begin(), cells_.end(), [](unsigned char c) { return c != 0; });
}

const std::vector<RectInt>& RectCover::uncovered(const RectInt& area,
                                                 std::span<const RectInt> rects) {
    bare_.clear();
    if (!mark(area, rects)) return bare_;
    const std::size_t columns = xs_.size() - 1;
    for (std::size_t j = 0; j + 1 < ys_.size(); ++j) {
        for (std::size_t i = 0; i < columns;) {
            if (covered(i, j)) {
                ++i;
                continue;
            }
            // Joins neighbouring bare cells of a band into one rectangle. For an area 10 x 10 with
            // a rectangle over x 2 to 5 at full height, the columns start at 0, 2 and 5, and the
            // result is x 0 to 2 and x 5 to 10.
            std::size_t end = i;
            while (end < columns && !covered(end, j)) ++end;
            bare_.push_back({xs_[i], ys_[j], xs_[end] - xs_[i], ys_[j + 1] - ys_[j]});
            i = end;
        }
    }
    return bare_;
}

}  // namespace engine
