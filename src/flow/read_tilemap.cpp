/*
 * Places one copy of the template on each empty cell of the driving window when the component
 * starts, and does nothing without a tilemap.
 */
#include "flow/read_tilemap.h"

#include "engine/core/world.h"
#include "flow/maze_cells.h"

namespace flagrunner {

namespace {
constexpr float kMarkerDepth = -1;
}  // namespace

void readTilemap::start() {
    if (!tilemap) return;
    Bounds = tilemap->cellBounds();
    TileArray = tilemap->getTilesBlock(Bounds);
    // The window is also cut to the map's size, so a smaller map is not read past its end.
    for (int i = kWindowFirstColumn; i <= kWindowLastColumn && i < Bounds.size.x; ++i) {
        for (int j = kWindowFirstRow; j <= kWindowLastRow && j < Bounds.size.y; ++j) {
            if (TileArray[i + static_cast<std::size_t>(j) * Bounds.size.x]) continue;
            world().instantiate(Flag,
                                {float(i - kCellOriginX), float(j - kCellOriginY), kMarkerDepth},
                                gameObject().rotation());
        }
    }
}

}  // namespace flagrunner
