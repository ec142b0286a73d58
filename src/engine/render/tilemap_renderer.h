#pragma once
// TilemapRenderer: draws the Tilemap on its object, one world unit a cell, picking each tile's
// picture from the map's tile sheet (loaded through the Assets service). Only cells inside the
// camera's view are drawn. The map's rotation is not applied: maps lie square to the world.

#include "engine/core/math.h"
#include "engine/render/render_set.h"

namespace engine {

class TilemapRenderer : public WorldDrawable {
  public:
    // Maps sit below sprites unless told otherwise; layers stack by the tilemap's drawOrder.
    static constexpr int kDefaultSortingOrder = -100;

    Color color;
    int sortingOrder = kDefaultSortingOrder;  // the quads' order is this plus the drawOrder

    void emit(const RectF& view, Assets* assets, DrawList& out) override;
};

}  // namespace engine
