#include "engine/render/draw_list.h"

#include <algorithm>

namespace engine {

void DrawList::sortByOrder(std::size_t first) {
    if (first >= quads_.size()) return;
    auto lower = [](const DrawQuad& a, const DrawQuad& b) { return a.order < b.order; };
    DrawQuad* from = quads_.data() + first;
    const std::size_t n = quads_.size() - first;
    if (std::is_sorted(from, from + n, lower)) return;
    // Bottom-up merges, back and forth between the list and the buffer; std::merge takes from
    // the left run on ties, which keeps the sort stable.
    if (sortBuffer_.size() < n) sortBuffer_.resize(n);
    DrawQuad* to = sortBuffer_.data();
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            std::merge(from + lo, from + mid, from + mid, from + hi, to + lo, lower);
        }
        std::swap(from, to);
    }
    if (from != quads_.data() + first) std::copy(from, from + n, quads_.data() + first);
}

}  // namespace engine
