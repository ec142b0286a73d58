// Levels: TMX maps built into object trees with tilemaps, renderers and the wall collider.
#include "engine/assets/level_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/assets/assets_fixtures.h"
#include "engine/assets/tmx_map.h"
#include "engine/core/tilemap.h"
#include "engine/core/world.h"
#include "engine/physics/body_components.h"
#include "engine/render/map_background.h"
#include "engine/render/tilemap_renderer.h"

using namespace engine;

namespace {

// A level's place in the tests. The half unit moves cell centres onto whole numbers: cell 0 of a
// block starting at -23 has its centre at -23 + 0.5 + 0.5 = -22, the offset cellCentre uses.
constexpr Vec3 kLevelPlace{0.5f, 0.5f, 0};

// Gives each test a world with an asset cache and a resolver that turns level paths into object
// trees, with "Wall" as the tag for the colliding layer.
class LevelTest : public ::testing::Test {
  protected:
    LevelTest() {
        world.log().setPrintNothing();
        world.log().startCapture();
        // The world shares ownership of the cache as a service; the fixture keeps only a plain
        // pointer to it, valid while the world holds the service.
        assets = &world.setService<Assets>(
            std::make_shared<Assets>(fixtures::frontendAssets(), &world.log()));
        addLevelResolver(world, *assets, "Wall");
    }
    // The world point at the centre of cell (i, j) of a level's block.
    static Vec2 cellCentre(int i, int j) { return {float(i - 22), float(j - 32)}; }

    World world;
    Assets* assets = nullptr;
};

TEST_F(LevelTest, LayersBecomeTilemapsWithRowsFlippedAndTheFirstCollides) {
    GameObject* root = world.instantiate("Levels/Tiny", kLevelPlace);
    ASSERT_NE(root, nullptr) << world.lastError();
    EXPECT_EQ(root->name, "Tiny");
    ASSERT_EQ(root->children().size(), 2u);
    // Children follow the layer order of the map, and the position matters: the first layer alone
    // gets the tag and the collider.
    GameObject& walls = *root->children()[0];
    GameObject& deco = *root->children()[1];
    EXPECT_EQ(walls.name, "Walls");
    EXPECT_EQ(walls.tag, "Wall");
    EXPECT_EQ(deco.tag, "");
    EXPECT_NE(walls.getComponent<TilemapCollider>(), nullptr);
    EXPECT_EQ(deco.getComponent<TilemapCollider>(), nullptr);
    EXPECT_NE(walls.getComponent<TilemapRenderer>(), nullptr);
    EXPECT_NE(deco.getComponent<TilemapRenderer>(), nullptr);

    const Tilemap* map = walls.getComponent<Tilemap>();
    ASSERT_NE(map, nullptr);
    // The block's corner in cells. With the size below, columns run from -23 to -19 and rows from
    // -33 to -30.
    EXPECT_EQ(map->cellBounds().origin, (Vec3Int{-23, -33, 0}));
    EXPECT_EQ(map->cellBounds().size, (Vec3Int{5, 4, 1}));
    EXPECT_EQ(map->sheet.imagePath, "Tiles/tiny");
    EXPECT_EQ(map->sheet.tileWidth, 4);
    EXPECT_EQ(map->sheet.columns, 2);
    EXPECT_EQ(map->drawOrder, 0);
    EXPECT_EQ(deco.getComponent<Tilemap>()->drawOrder, 1);

    // File row r is block row 3 - r; tile ids are gid - firstgid.
    struct Cell {
        int i, j;
        int id;  // -1: empty
    };
    // Each entry is column, block row and tile id. {4, 0, 3} is the last column of file row 3, the
    // bottom one, and holds gid 4, which is id 3 in a set that starts at 1.
    const Cell cells[] = {{0, 3, 0}, {4, 0, 3}, {2, 1, 1}, {1, 1, -1}, {2, 2, -1}, {0, 0, 0}};
    for (const Cell& c : cells) {
        SCOPED_TRACE(testing::Message() << "cell " << c.i << "," << c.j);
        const Tile* t = map->tileAt(c.i, c.j);
        if (c.id < 0) {
            // An empty cell has no tile at all, so callers must test the pointer before they read
            // an id.
            EXPECT_EQ(t, nullptr);
        } else {
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->id, static_cast<std::uint32_t>(c.id));
        }
    }
    const Tilemap* decoMap = deco.getComponent<Tilemap>();
    ASSERT_NE(decoMap->tileAt(1, 2), nullptr);
    EXPECT_EQ(decoMap->tileAt(1, 2)->id, 2u);
    EXPECT_EQ(decoMap->tileAt(1, 1), nullptr);

    const MapBackground* bg = root->getComponent<MapBackground>();
    ASSERT_NE(bg, nullptr);
    EXPECT_NEAR(bg->color.r, 0x10 / 255.0f, 1e-6);
    EXPECT_NEAR(bg->color.b, 0x30 / 255.0f, 1e-6);
    // The area matches the block's own cells, -23 and 5 wide, without the half unit of the level's
    // place.
    EXPECT_EQ(bg->area.x, -23);
    EXPECT_EQ(bg->area.w, 5);

    EXPECT_EQ(assets->tmxMap("Levels/Tiny"), assets->tmxMap("Levels/Tiny")) << "parsed once";
    EXPECT_TRUE(world.log().captured().empty());
}

TEST_F(LevelTest, CastsHitTheWallCellsWhereTheMapDrawsThem) {
    ASSERT_NE(world.instantiate("Levels/Tiny", kLevelPlace), nullptr) << world.lastError();
    const Collider* wall = world.find("Walls")->getComponent<TilemapCollider>();

    // From the open cell (1, 1) right into the wall tile at (2, 1).
    auto hit = lineCast(world, cellCentre(1, 1), cellCentre(2, 1));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, wall);
    EXPECT_EQ(hit->collider->tag(), "Wall");
    // The centres are one unit apart and the wall's face lies halfway between them.
    EXPECT_NEAR(hit->distance, 0.5f, 1e-5);

    // Along the open row (1..3, 2) nothing is in the way; one cell further is the ring.
    EXPECT_FALSE(lineCast(world, cellCentre(1, 2), cellCentre(3, 2)).has_value());
    auto ring = lineCast(world, cellCentre(3, 2), cellCentre(4, 2));
    ASSERT_TRUE(ring.has_value());
    EXPECT_EQ(ring->collider, wall);
    // A cast starting inside the top-left ring tile reports it at once.
    auto inside = lineCast(world, cellCentre(0, 3), cellCentre(1, 2));
    ASSERT_TRUE(inside.has_value());
    // Compared exactly: a start inside a wall gives a distance of zero, not a small one.
    EXPECT_EQ(inside->distance, 0);
}

TEST_F(LevelTest, BadLevelsFailWithAnErrorAndOtherPathsPassThrough) {
    struct Case {
        const char* path;
        const char* mustMention;
    };
    const Case cases[] = {
        {"Levels/Nowhere", "Levels/Nowhere.tmx"},
        {"Levels/Broken", "Broken.tmx"},
        {"Levels/Mixed", "mixes the tile sets 'tiny' and 'second'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Counted anew for each case, so that a half-built tree left by a failure shows up as a
        // difference.
        const std::size_t objects = world.objectCount();
        EXPECT_EQ(world.instantiate(c.path), nullptr);
        EXPECT_NE(world.lastError().find(c.mustMention), std::string::npos) << world.lastError();
        EXPECT_EQ(world.objectCount(), objects) << "a failed level leaves nothing behind";
    }
    // The level resolver leaves a path that isn't a level to the world, which answers with its own
    // error.
    EXPECT_EQ(world.instantiate("Prefabs/Flag"), nullptr);
    EXPECT_EQ(world.lastError(), "unknown template 'Prefabs/Flag'");
}

// The tiny map with map properties added, parsed as if it were the file itself.
TmxMap tinyWithProperties(const std::string& properties) {
    const std::string path = fixtures::frontendAssets() + "/Levels/Tiny.tmx";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    // Puts the properties before the first tileset. The fixture must contain that tag, because
    // insert throws when given npos.
    xml.insert(xml.find("<tileset"), "<properties>" + properties + "</properties>\n ");
    // Parsed under the real file's path, so that the tile set's relative image path still leads to
    // the fixture's picture.
    TmxResult parsed = parseTmx(xml, path);
    EXPECT_TRUE(parsed) << parsed.error;
    // A failed parse is already recorded as a test failure; the empty map only lets the caller
    // carry on without reading a missing value.
    return parsed ? *parsed.map : TmxMap{};
}

TEST_F(LevelTest, TheOutsideTileFillsEveryCellInViewBeyondTheMap) {
    const TmxMap map = tinyWithProperties(R"(<property name="outsideTile" value="4"/>)");
    std::string error;
    GameObject* root = buildLevel(world, *assets, map, "Tiny", "Wall", error);
    ASSERT_NE(root, nullptr) << error;
    // buildLevel takes no place, so the root is moved here to where instantiate puts it in the
    // other tests.
    root->setPosition(kLevelPlace);
    GameObject& walls = *root->children()[0];
    EXPECT_EQ(walls.getComponent<TilemapRenderer>()->outsideTile, 3) << "gid 4 of a set from 1";
    EXPECT_EQ(root->children()[1]->getComponent<TilemapRenderer>()->outsideTile, -1)
        << "only the first layer";

    // A view from two cells left of the block to one cell inside it, three rows high.
    const RectF view{-24.5f, -31.5f, 3, 3};
    DrawList out;
    // The view spans x from -24.5 to -21.5, which is the columns centred on -24, -23 and -22. Only
    // the last belongs to the block; the other two must be filled with the outside tile.
    walls.getComponent<TilemapRenderer>()->emit(view, assets, out);
    std::set<std::pair<int, int>> cells;
    for (const DrawQuad& q : out.quads()) {
        // The set counts a cell once even if it is drawn twice, so the size below measures
        // coverage and not the number of quads.
        cells.insert({int(std::floor(q.centre.x)), int(std::floor(q.centre.y))});
        if (q.centre.x < -22) {
            // Id 3 in a sheet two tiles wide is column 1, row 1, which for tiles of 4 pixels
            // starts at (4, 4).
            EXPECT_EQ(q.source, (RectInt{4, 4, 4, 4})) << "the outside tile";
        }
    }
    EXPECT_EQ(cells.size(), 9u) << "every cell in view, inside the block or not, is drawn";
}

TEST_F(LevelTest, AnOutsideTileOfNoTileSetIsAnError) {
    // The set holds gids 1 to 4, so 5 is just past its end, and 0 means an empty cell rather than
    // a tile. "2x" shows that digits followed by junk are not read as 2.
    for (const char* value : {"0", "5", "x", "2x"}) {
        SCOPED_TRACE(value);
        const TmxMap map = tinyWithProperties(
            std::string(R"(<property name="outsideTile" value=")") + value + R"("/>)");
        std::string error;
        EXPECT_EQ(buildLevel(world, *assets, map, "Tiny", "Wall", error), nullptr);
        EXPECT_NE(error.find("level 'Tiny': outsideTile"), std::string::npos) << error;
    }
}

}  // namespace
