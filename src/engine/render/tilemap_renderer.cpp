#include "engine/render/tilemap_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/tilemap.h"

namespace engine {

void TilemapRenderer::emit(const RectF& view, Assets* assets, DrawList& out) {
    const Tilemap* map = gameObject().getComponent<Tilemap>();
    if (!map || !assets || map->sheet.imagePath.empty()) return;
    const TileSheet& sheet = map->sheet;
    if (sheet.columns <= 0 || sheet.tileWidth <= 0 || sheet.tileHeight <= 0) return;
    const Texture* texture = assets->texture(sheet.imagePath);
    if (!texture) return;
    const int rows = texture->height / sheet.tileHeight;

    const BoundsInt b = map->cellBounds();
    const Vec2 corner = gameObject().position().xy() + Vec2(float(b.origin.x), float(b.origin.y));
    // Cells that overlap the view (one that only touches its edge does not), clamped to the block.
    const int i0 = std::max(0, static_cast<int>(std::floor(view.x - corner.x)));
    const int j0 = std::max(0, static_cast<int>(std::floor(view.y - corner.y)));
    const int i1 =
        std::min(b.size.x - 1, static_cast<int>(std::ceil(view.x + view.w - corner.x)) - 1);
    const int j1 =
        std::min(b.size.y - 1, static_cast<int>(std::ceil(view.y + view.h - corner.y)) - 1);

    DrawQuad q;
    q.space = DrawSpace::World;
    q.texture = texture;
    q.size = {1, 1};
    q.tint = color;
    q.order = sortingOrder + map->drawOrder;
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            const Tile* tile = map->tileAt(i, j);
            if (!tile) continue;
            const int column =
                static_cast<int>(tile->id % static_cast<std::uint32_t>(sheet.columns));
            const int row = static_cast<int>(tile->id / static_cast<std::uint32_t>(sheet.columns));
            if (row >= rows || (column + 1) * sheet.tileWidth > texture->width)
                continue;  // beyond the sheet: nothing sensible to show
            q.source = {column * sheet.tileWidth, row * sheet.tileHeight, sheet.tileWidth,
                        sheet.tileHeight};
            q.centre = corner + Vec2(i + 0.5f, j + 0.5f);
            out.add(q);
        }
    }
}

}  // namespace engine
