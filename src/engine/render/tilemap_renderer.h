#pragma once
// TilemapRenderer: draws the Tilemap on its object, one world unit a cell, picking each tile's
// picture from the map's tile sheet (loaded through the Assets service). Only cells inside the
// camera's view are drawn. The map's rotation is not applied: maps lie square to the world.
// With an outside tile, every cell in view beyond the block shows that tile, so a view that
// runs past the map's edge sees more of the map's own art rather than the camera's background.

#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/render_set.h"

namespace engine {

class TilemapRenderer : public WorldDrawable {
  public:
    // Maps sit below sprites unless told otherwise; layers stack by the tilemap's drawOrder.
    static constexpr int kDefaultSortingOrder = -100;

    Color color;
    int sortingOrder = kDefaultSortingOrder;  // the quads' order is this plus the drawOrder
    std::int64_t outsideTile = -1;            // a tile id of the sheet; -1 draws nothing there

    void emit(const RectF& view, Assets* assets, DrawList& out) override;
};

}  // namespace engine
