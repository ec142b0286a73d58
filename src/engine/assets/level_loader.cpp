/*
 * Turns parsed tile maps into trees of game objects and hooks that into the world's template
 * lookup. The resolver set by addLevelResolver gets the map from Assets, checks that the tile
 * pictures are large enough, calls buildLevel and then applies the program's own rules to the
 * finished tree. buildLevel works in two passes: it first checks the layers and records a plan for
 * each, and only then creates objects, so a map it refuses leaves nothing behind in the world.
 * Failures travel back as nullptr or false, with the reason in the caller's error string.
 */
#include "engine/assets/level_loader.h"

#include <exception>
#include <optional>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/tmx_map.h"
#include "engine/core/world.h"
#include "engine/physics/body_components.h"
#include "engine/render/map_background.h"
#include "engine/render/tilemap_renderer.h"

namespace engine {

namespace {

// The tile set a gid belongs to: the one with the largest firstGid not above it.
const TmxTileset* tilesetOf(const TmxMap& map, std::uint32_t gid) {
    // Only the lower bound is tested here. With sets starting at 1 and 101, gid 150 picks the
    // second even if that holds just 40 tiles; layerTileset catches this, as 150 - 101 = 49 is not
    // below 40.
    const TmxTileset* best = nullptr;
    for (const TmxTileset& t : map.tilesets)
        if (t.firstGid > 0 && static_cast<std::uint32_t>(t.firstGid) <= gid &&
            (!best || t.firstGid > best->firstGid))
            best = &t;
    return best;
}

// The single tile set a layer draws from (nullptr for an empty layer); error if it mixes sets.
bool layerTileset(const TmxMap& map, const TmxLayer& layer, const TmxTileset*& out,
                  std::string& error) {
    out = nullptr;
    for (std::uint32_t gid : layer.gids) {
        // Gid 0 is an empty cell and belongs to no set, so a layer of zeros ends with out still
        // nullptr.
        if (gid == 0) continue;
        const TmxTileset* t = tilesetOf(map, gid);
        if (!t || gid - static_cast<std::uint32_t>(t->firstGid) >=
                      static_cast<std::uint32_t>(t->tileCount)) {
            error =
                "layer '" + layer.name + "' uses tile " + std::to_string(gid) + " of no tile set";
            return false;
        }
        // Sets are compared by address, which works because the pointers all lead into
        // map.tilesets. One set per layer is required because a Tilemap is given a single sheet.
        if (out && out != t) {
            error = "layer '" + layer.name + "' mixes the tile sets '" + out->name + "' and '" +
                    t->name + "'";
            return false;
        }
        out = t;
    }
    return true;
}

// The local id of the first layer's outside tile, -1 for none; false, with `error`, when the
// property names no tile of that layer's set.
bool outsideTileOf(const TmxMap& map, const TmxTileset* tileset, std::int64_t& id,
                   std::string& error) {
    id = -1;
    const std::optional<std::string> text = map.property("outsideTile");
    if (!text) return true;
    // -1 marks text that is not a number. stoll throws on "abc" and on values too large, but
    // accepts "12abc" and reports 2 characters used, hence the length test.
    std::int64_t gid = -1;
    try {
        std::size_t used = 0;
        gid = std::stoll(*text, &used);
        if (used != text->size()) gid = -1;
    } catch (const std::exception&) {
        gid = -1;
    }
    // A first layer without tiles has no set, so the property is then an error whatever its value.
    // For a set of 50 tiles starting at 101, gids 101 to 150 pass, and 105 becomes local id 4.
    if (!tileset || gid < tileset->firstGid || gid >= tileset->firstGid + tileset->tileCount) {
        error = "outsideTile '" + *text + "' is no tile of the first layer's tile set";
        return false;
    }
    id = gid - tileset->firstGid;
    return true;
}

// Each tile set's picture holds its grid of tiles: a picture too small for it leaves tiles that
// draw nothing (a wall that blocks but cannot be seen).
bool tileSheetsFit(Assets& assets, const TmxMap& map, std::string& error) {
    for (const TmxTileset& t : map.tilesets) {
        const std::optional<std::string> sheet = assets.resourcePathOf(t.imagePath);
        if (!sheet || t.tileCount <= 0) continue;  // reported by buildLevel, or nothing to draw
        // The real picture is measured, not the image size the map declares; this loads it if it
        // is not yet loaded.
        const Texture* picture = assets.texture(*sheet);
        if (!picture) {
            error = assets.lastError();
            return false;
        }
        const int columns = t.columns > 0 ? t.columns : 1;
        // Rounds up so that a part-filled last row counts: 10 tiles in 4 columns make (10 + 3) / 4
        // = 3 rows, and with 32 pixel tiles the picture must be at least 128 x 96.
        const long long rows = (t.tileCount + columns - 1) / columns;
        const long long needW = static_cast<long long>(columns) * t.tileWidth;
        const long long needH = rows * t.tileHeight;
        if (picture->width < needW || picture->height < needH) {
            error = "tile set '" + t.name + "' needs a picture of at least " +
                    std::to_string(needW) + " x " + std::to_string(needH) + " pixels for its " +
                    std::to_string(t.tileCount) + " tiles, but " + t.imagePath + " is " +
                    std::to_string(picture->width) + " x " + std::to_string(picture->height);
            return false;
        }
    }
    return true;
}

}  // namespace

GameObject* buildLevel(World& world, const Assets& assets, const TmxMap& map,
                       const std::string& name, const std::string& colliderTag,
                       std::string& error) {
    if (map.layers.empty()) {
        error = "level '" + name + "' has no tile layer";
        return nullptr;
    }
    // What the second pass needs for one layer. The pointers lead into the caller's map, which
    // must stay unchanged until the tree is built; tileset is nullptr for a layer without tiles.
    struct LayerPlan {
        const TmxLayer* layer;
        const TmxTileset* tileset;
        std::string sheet;
    };
    std::vector<LayerPlan> plans;
    for (const TmxLayer& layer : map.layers) {
        LayerPlan plan{&layer, nullptr, {}};
        // The cell count must match exactly, as the fill loop below indexes gids by row and column
        // without further checks. Negative sides are refused before the cast to an unsigned size.
        if (layer.width < 0 || layer.height < 0 ||
            layer.gids.size() != static_cast<std::size_t>(layer.width) * layer.height) {
            error =
                "level '" + name + "': layer '" + layer.name + "' has the wrong number of cells";
            return nullptr;
        }
        if (!layerTileset(map, layer, plan.tileset, error)) {
            error = "level '" + name + "': " + error;
            return nullptr;
        }
        if (plan.tileset) {
            std::optional<std::string> sheet = assets.resourcePathOf(plan.tileset->imagePath);
            if (!sheet) {
                error = "level '" + name + "': tile set picture " + plan.tileset->imagePath +
                        " is outside the assets folder " + assets.root();
                return nullptr;
            }
            plan.sheet = *sheet;
        }
        plans.push_back(std::move(plan));
    }

    std::int64_t outsideTile = -1;
    // This has to come before the first createObject, since a failure from here on would leave a
    // half-built tree. plans.front() exists because a map without layers was turned away above.
    if (!outsideTileOf(map, plans.front().tileset, outsideTile, error)) {
        error = "level '" + name + "': " + error;
        return nullptr;
    }

    World::AwakeBatch batch(world);  // the colliders wake once their tiles are in place
    GameObject& root = world.createObject(name);
    if (std::optional<Color> bg = parseHexColor(map.backgroundColor)) {
        auto& background = root.addComponent<MapBackground>();
        background.color = *bg;
        background.area = {float(kLevelCellOrigin.x), float(kLevelCellOrigin.y), float(map.width),
                           float(map.height)};
    }
    for (std::size_t index = 0; index < plans.size(); ++index) {
        const LayerPlan& plan = plans[index];
        const TmxLayer& layer = *plan.layer;
        GameObject& child = world.createObject(layer.name, &root);
        const bool first = index == 0;
        if (first) child.tag = colliderTag;  // before the collider wakes: it keeps the tag it sees
        auto& tilemap = child.addComponent<Tilemap>();
        const std::uint32_t kinds =
            plan.tileset ? static_cast<std::uint32_t>(plan.tileset->tileCount) : 0;
        // kinds is the tile count of the layer's set. layerTileset has proved each gid to be in
        // that set, so the local ids given to setTile below are less than kinds.
        tilemap.setSize({kLevelCellOrigin, {layer.width, layer.height, 1}}, kinds);
        for (int r = 0; r < layer.height; ++r) {
            for (int i = 0; i < layer.width; ++i) {
                const std::uint32_t gid = layer.gids[static_cast<std::size_t>(r) * layer.width + i];
                if (gid == 0) continue;
                // Flips the rows: in a layer 4 wide and 3 high, the second gid (r 0, i 1) goes to
                // cell (1, 2). Subtracting firstGid turns the map-wide gid into an id counted from
                // 0 within the set. plan.tileset cannot be nullptr here, because a layer with any
                // non-zero gid has one.
                tilemap.setTile(i, layer.height - 1 - r,
                                gid - static_cast<std::uint32_t>(plan.tileset->firstGid));
            }
        }
        if (plan.tileset)
            tilemap.sheet = {plan.sheet, plan.tileset->tileWidth, plan.tileset->tileHeight,
                             plan.tileset->columns};
        tilemap.drawOrder = static_cast<int>(index);
        auto& renderer = child.addComponent<TilemapRenderer>();
        if (first) {
            renderer.outsideTile = outsideTile;
            child.addComponent<TilemapCollider>();
        }
    }
    return &root;
}

void addLevelResolver(World& world, Assets& assets, std::string colliderTag, LevelRules rules) {
    world.addTemplateResolver(
        [&assets, tag = std::move(colliderTag), rules = std::move(rules)](
            World& w, const std::string& path, std::string& error) -> GameObject* {
            // A path outside the prefix returns nullptr with error untouched, while a level that
            // fails returns nullptr with error set. "Levels/" alone names no level and counts as
            // outside.
            const std::string prefix = kLevelPathPrefix;
            if (path.compare(0, prefix.size(), prefix) != 0 || path.size() == prefix.size())
                return nullptr;  // not a level: another resolver may know it
            const TmxMap* map = assets.tmxMap(path);
            if (!map) {
                error = assets.lastError();
                return nullptr;
            }
            if (!tileSheetsFit(assets, *map, error)) {
                error = "broken map '" + path + "': " + assets.fileFor(path, ".tmx") + ": " + error;
                return nullptr;
            }
            GameObject* level = buildLevel(w, assets, *map, path.substr(prefix.size()), tag, error);
            // rules may be an empty function, and calling one would throw, so it is tested before
            // use.
            if (!level || !rules) return level;
            // The rules need a finished tree, so they run after buildLevel has returned and its
            // awake batch has closed. A level that breaks one is therefore already in the world
            // and has to be destroyed again.
            if (std::string fault = rules(*level, path); !fault.empty()) {
                w.destroy(level);
                error = "broken map '" + path + "': " + assets.fileFor(path, ".tmx") + ": " + fault;
                return nullptr;
            }
            return level;
        });
}

}  // namespace engine
