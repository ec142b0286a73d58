/*
 * Stores cells row by row as indices into the tile kinds, with -1 for empty; until a size is set
 * there are no cells and writes are ignored.
 */
#include "engine/core/tilemap.h"

namespace engine {

void Tilemap::setSize(BoundsInt bounds, std::uint32_t tileKinds) {
    if (bounds.size.x < 0) bounds.size.x = 0;
    if (bounds.size.y < 0) bounds.size.y = 0;
    bounds_ = bounds;
    // Resizing may move the kinds, so tile pointers handed out earlier must not be used
    // afterwards.
    kinds_.resize(tileKinds);
    for (std::uint32_t k = 0; k < tileKinds; ++k) kinds_[k].id = k;
    cells_.assign(static_cast<std::size_t>(bounds.size.x) * bounds.size.y, -1);
}

void Tilemap::setTile(int i, int j, std::int64_t id) {
    if (i < 0 || j < 0 || i >= bounds_.size.x || j >= bounds_.size.y) return;
    // An id outside the tile set clears the cell, so stored indices stay valid for lookups.
    std::int32_t value = (id >= 0 && id < static_cast<std::int64_t>(kinds_.size()))
                             ? static_cast<std::int32_t>(id)
                             : -1;
    cells_[i + static_cast<std::size_t>(j) * bounds_.size.x] = value;
}

const Tile* Tilemap::tileAt(int i, int j) const {
    if (i < 0 || j < 0 || i >= bounds_.size.x || j >= bounds_.size.y) return nullptr;
    std::int32_t k = cells_[i + static_cast<std::size_t>(j) * bounds_.size.x];
    return k < 0 ? nullptr : &kinds_[static_cast<std::size_t>(k)];
}

std::vector<const Tile*> Tilemap::getTilesBlock(const BoundsInt& b) const {
    std::vector<const Tile*> block(static_cast<std::size_t>(b.size.x > 0 ? b.size.x : 0) *
                                   static_cast<std::size_t>(b.size.y > 0 ? b.size.y : 0));
    // Shifts from b's origin to the map's: with map origin x -2 and b origin x 0, i = 1 reads
    // column 3. Cells beyond the map come back null.
    for (int j = 0; j < b.size.y; ++j)
        for (int i = 0; i < b.size.x; ++i)
            block[i + static_cast<std::size_t>(j) * b.size.x] =
                tileAt(b.origin.x - bounds_.origin.x + i, b.origin.y - bounds_.origin.y + j);
    return block;
}

}  // namespace engine
