#include "flow/read_tilemap.h"

#include "engine/core/world.h"
#include "flow/maze_cells.h"

namespace flagrunner {

namespace {
// The driving window of every maze, in block cells: world x -15..16, y -27..28.
constexpr int kFirstColumn = 7, kLastColumn = 38;
constexpr int kFirstRow = 5, kLastRow = 60;
constexpr float kMarkerDepth = -1;
}  // namespace

void readTilemap::start() {
    if (!tilemap) return;
    Bounds = tilemap->cellBounds();
    TileArray = tilemap->getTilesBlock(Bounds);
    for (int i = kFirstColumn; i <= kLastColumn && i < Bounds.size.x; ++i) {
        for (int j = kFirstRow; j <= kLastRow && j < Bounds.size.y; ++j) {
            if (TileArray[i + static_cast<std::size_t>(j) * Bounds.size.x]) continue;
            world().instantiate(Flag,
                                {float(i - kCellOriginX), float(j - kCellOriginY), kMarkerDepth},
                                gameObject().rotation());
        }
    }
}

}  // namespace flagrunner
