/*
 * Emits one quad per visible tile of the object's Tilemap, each cell being one world unit square.
 * The view is first turned into a range of cells relative to the map's corner. Cells of that range
 * beyond the map get the outside tile, if one is set; those inside get their own tile, and empty
 * ones stay undrawn.
 */
#include "engine/render/tilemap_renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/tilemap.h"

namespace engine {

namespace {

// The sheet rectangle of tile `id`, or nothing when the sheet has no such tile.
std::optional<RectInt> tileSource(const TileSheet& sheet, const Texture& texture,
                                  std::uint32_t id) {
    const int rows = texture.height / sheet.tileHeight;
    // With 8 columns and 16-pixel tiles, id 19 is column 3, row 2, so its rectangle starts at (48,
    // 32).
    const int column = static_cast<int>(id % static_cast<std::uint32_t>(sheet.columns));
    const int row = static_cast<int>(id / static_cast<std::uint32_t>(sheet.columns));
    // The column count comes from the sheet, not the picture, so the right edge is checked too; a
    // partial last row was already dropped by the division.
    if (row >= rows || (column + 1) * sheet.tileWidth > texture.width) return std::nullopt;
    return RectInt{column * sheet.tileWidth, row * sheet.tileHeight, sheet.tileWidth,
                   sheet.tileHeight};
}

}  // namespace

void TilemapRenderer::emit(const RectF& view, Assets* assets, DrawList& out) {
    const Tilemap* map = gameObject().getComponent<Tilemap>();
    if (!map || !assets || map->sheet.imagePath.empty()) return;
    const TileSheet& sheet = map->sheet;
    // tileSource divides by the tile height and column count, so zeros must be stopped here.
    if (sheet.columns <= 0 || sheet.tileWidth <= 0 || sheet.tileHeight <= 0) return;
    const Texture* texture = assets->texture(sheet.imagePath);
    if (!texture) return;

    const BoundsInt b = map->cellBounds();
    const Vec2 corner = gameObject().position().xy() + Vec2(float(b.origin.x), float(b.origin.y));
    // Cells that overlap the view (one that only touches its edge does not).
    const int v0 = static_cast<int>(std::floor(view.x - corner.x));
    const int w0 = static_cast<int>(std::floor(view.y - corner.y));
    // A view from 2 to 5 relative to the corner gives cells 2 to 4; cell 5 only touches the edge.
    const int v1 = static_cast<int>(std::ceil(view.x + view.w - corner.x)) - 1;
    const int w1 = static_cast<int>(std::ceil(view.y + view.h - corner.y)) - 1;

    DrawQuad q;
    q.space = DrawSpace::World;
    q.texture = texture;
    q.size = {1, 1};
    q.tint = color;
    q.order = sortingOrder + map->drawOrder;
    const std::optional<RectInt> outside =
        outsideTile >= 0 ? tileSource(sheet, *texture, static_cast<std::uint32_t>(outsideTile))
                         : std::nullopt;
    if (outside) {
        q.source = *outside;
        for (int j = w0; j <= w1; ++j) {
            for (int i = v0; i <= v1; ++i) {
                if (i >= 0 && i < b.size.x && j >= 0 && j < b.size.y) continue;
                q.centre = corner + Vec2(i + 0.5f, j + 0.5f);
                out.add(q);
            }
        }
    }
    // Clamping keeps tileAt within the map; when the view misses the map the range is empty and
    // the loops do not run.
    const int i0 = std::max(0, v0), j0 = std::max(0, w0);
    const int i1 = std::min(b.size.x - 1, v1), j1 = std::min(b.size.y - 1, w1);
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            const Tile* tile = map->tileAt(i, j);
            if (!tile) continue;
            const std::optional<RectInt> source = tileSource(sheet, *texture, tile->id);
            if (!source) continue;  // beyond the sheet: nothing sensible to show
            q.source = *source;
            q.centre = corner + Vec2(i + 0.5f, j + 0.5f);
            out.add(q);
        }
    }
}

}  // namespace engine
