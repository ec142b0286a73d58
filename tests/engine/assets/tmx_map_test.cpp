/*
 * Checks the map reader from both ends: a good file must yield each expected field, and bad input
 * must yield one readable line of error and no map. Fixture files go through loadTmx, while most
 * of the bad input is text made in memory and given to parseTmx with an invented path that the
 * error must repeat. The broken cases are small edits to one sound base map, which has a test of
 * its own. Failures are judged by a shared helper that fixes the form of an error. The last test
 * cuts and damages a good file byte by byte to show that the reader withstands arbitrary input.
 */
#include "engine/assets/tmx_map.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// The source tree's root: FLAGRUNNER_SOURCE_ASSETS is "<root>/assets".
std::string sourceRoot() {
    // Cuts off the last path component, so the macro's value must not end in a slash: with one,
    // only the slash would go.
    const std::string assets = FLAGRUNNER_SOURCE_ASSETS;
    return assets.substr(0, assets.find_last_of('/'));
}

std::string fixture(const std::string& name) {
    return sourceRoot() + "/tests/fixtures/tmx/" + name;
}

// Reads in binary so that the bytes stay exactly as stored. A file that can't be opened gives an
// empty string and no error, so the caller has to check for that.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The form each failure must have: no map, and an error that starts with the given path and ": ",
// has some text after it and stays on one line. What the text says is left to the caller.
void expectCleanError(const TmxResult& result, const std::string& path) {
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.map.has_value());
    EXPECT_EQ(result.error.rfind(path + ": ", 0), 0u) << result.error;
    EXPECT_GT(result.error.size(), path.size() + 2);
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
}

TEST(TmxMapTest, ReadsEveryFieldOfAGoodMap) {
    const std::string path = fixture("good.tmx");
    const TmxResult result = loadTmx(path);
    // Has to be an ASSERT: the map is taken out of the result just below, and a failed result has
    // none.
    ASSERT_TRUE(result) << result.error;
    EXPECT_TRUE(result.error.empty());
    const TmxMap& map = *result.map;
    EXPECT_EQ(map.width, 4);
    EXPECT_EQ(map.height, 3);
    EXPECT_EQ(map.tileWidth, 32);
    EXPECT_EQ(map.tileHeight, 32);
    EXPECT_EQ(map.backgroundColor, "#261630");

    ASSERT_EQ(map.tilesets.size(), 2u);
    const TmxTileset& walls = map.tilesets[0];
    EXPECT_EQ(walls.firstGid, 1);
    EXPECT_EQ(walls.name, "walls");
    EXPECT_EQ(walls.tileWidth, 32);
    EXPECT_EQ(walls.tileHeight, 32);
    EXPECT_EQ(walls.tileCount, 24);
    EXPECT_EQ(walls.columns, 8);
    // The map lies in the tmx folder next to Tiles, and the path comes back already resolved, with
    // no ".." left in it.
    EXPECT_EQ(walls.imagePath, sourceRoot() + "/tests/fixtures/Tiles/walls.png");
    EXPECT_EQ(walls.imageWidth, 256);
    EXPECT_EQ(walls.imageHeight, 96);
    const TmxTileset& extra = map.tilesets[1];
    // The first set covers gids 1 to 24, so this one starts right after it and covers 25 to 28.
    EXPECT_EQ(extra.firstGid, 25);
    EXPECT_EQ(extra.tileWidth, 16);
    EXPECT_EQ(extra.tileCount, 4);
    EXPECT_EQ(extra.columns, 2);
    EXPECT_EQ(extra.imagePath, sourceRoot() + "/tests/fixtures/tmx/extra.png");

    // The object group is skipped; tile layers keep file order and TMX row 0 comes first.
    ASSERT_EQ(map.layers.size(), 2u);
    EXPECT_EQ(map.layers[0].name, "Walls");
    EXPECT_EQ(map.layers[0].width, 4);
    EXPECT_EQ(map.layers[0].height, 3);
    // Row by row, four to a row: index 5 is column 1 of row 1. The 28 at the end is the last gid
    // of the second set, 25 + 4 - 1, so a layer may mix sets here and the upper bound is included.
    const std::vector<std::uint32_t> walls_gids = {7, 5, 5, 13, 10, 0, 0, 10, 14, 5, 5, 28};
    EXPECT_EQ(map.layers[0].gids, walls_gids);  // the flipped 10 reads as plain 10
    EXPECT_EQ(map.layers[1].name, "Ground");
    const std::vector<std::uint32_t> ground_gids = {0, 0, 0, 0, 0, 17, 18, 0, 0, 0, 0, 0};
    EXPECT_EQ(map.layers[1].gids, ground_gids);
}

TEST(TmxMapTest, FileErrorsNameTheFile) {
    const std::string missing = fixture("no-such-map.tmx");
    const TmxResult notFound = loadTmx(missing);
    expectCleanError(notFound, missing);
    EXPECT_EQ(notFound.error, missing + ": not found");

    // A folder exists, yet it must fail like any unusable file and not come back as an empty map.
    const std::string folder = sourceRoot() + "/tests/fixtures/tmx";
    expectCleanError(loadTmx(folder), folder);

    const std::string shortLayer = fixture("short_layer.tmx");
    const TmxResult result = loadTmx(shortLayer);
    expectCleanError(result, shortLayer);
    // 12 is the map's 4 x 3 cells; the count is checked against the size and short layers are not
    // padded.
    EXPECT_EQ(result.error, shortLayer + ": layer 'Walls' has 11 tiles, expected 12");
}

TEST(TmxMapTest, ImagePathsResolveAgainstTheMapFolder) {
    struct Case {
        const char* mapPath;
        const char* source;
        const char* expected;
    };
    // Paths are resolved as text, so none of these files needs to exist. A ".." with nothing left
    // to remove is kept in a relative path, as in "../tiles.png", but dropped at the root, where
    // "/a.tmx" with "../../t.png" gives "/t.png". An absolute source ignores the map's folder.
    const Case cases[] = {
        {"Levels/Level-p1.tmx", "../Tiles/maze-p.png", "Tiles/maze-p.png"},
        {"map.tmx", "tiles.png", "tiles.png"},
        {"/data/maps/a.tmx", "./art/../tiles.png", "/data/maps/tiles.png"},
        {"a.tmx", "../tiles.png", "../tiles.png"},
        {"maps/a.tmx", "/abs/tiles.png", "/abs/tiles.png"},
        {"/a.tmx", "../../t.png", "/t.png"},
    };
    for (const Case& c : cases) {
        // The smallest map that serves here: one tile set of a single 8 x 8 tile and no layer at
        // all, which the reader accepts.
        const std::string xml =
            std::string(R"(<map width="1" height="1" tilewidth="8" tileheight="8">)") +
            R"(<tileset firstgid="1" name="t" tilewidth="8" tileheight="8" tilecount="1" )" +
            R"(columns="1"><image source=")" + c.source + R"(" width="8" height="8"/>)" +
            "</tileset></map>";
        const TmxResult result = parseTmx(xml, c.mapPath);
        ASSERT_TRUE(result) << result.error;
        ASSERT_EQ(result.map->tilesets.size(), 1u);
        EXPECT_EQ(result.map->tilesets[0].imagePath, c.expected) << c.mapPath << " + " << c.source;
    }
}

// A small sound map; each broken case below changes one piece of it.
constexpr const char* kBase = R"(<?xml version="1.0"?>
<map orientation="orthogonal" width="2" height="2" tilewidth="32" tileheight="32" infinite="0">
 <tileset firstgid="1" name="walls" tilewidth="32" tileheight="32" tilecount="24" columns="8">
  <image source="walls.png" width="256" height="96"/>
 </tileset>
 <layer name="Walls" width="2" height="2">
  <data encoding="csv">
1,0,
0,24
</data>
 </layer>
</map>
)";

// Guards the table below: if the base itself were refused, the broken cases would fail for a
// reason other than their own edit.
TEST(TmxMapTest, TheBaseOfTheBrokenCasesIsSound) {
    const TmxResult result = parseTmx(kBase, "base.tmx");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.map->layers.at(0).gids, (std::vector<std::uint32_t>{1, 0, 0, 24}));
}

// One edit to the base map and the error it must cause. The name also becomes part of the test's
// name.
struct BrokenCase {
    const char* name;
    const char* from;  // replaced in kBase; empty: the whole text is `to`
    const char* to;
    const char* error;  // expected after "broken.tmx: "
};

// Carries no state of its own; it only ties the parameter type to the cases.
class TmxBrokenInputTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(TmxBrokenInputTest, GivesOneClearLine) {
    const BrokenCase& c = GetParam();
    std::string xml = c.to;
    if (*c.from != '\0') {
        xml = kBase;
        // Finds the first match only, so an edit needs enough context to land in the right place:
        // width="2" height="2" stands in both the map and the layer, and adding "tilewidth" picks
        // the map.
        const std::size_t at = xml.find(c.from);
        // Without this check, a later change to the base could leave an edit with nothing to
        // replace, and npos would make replace throw instead of naming the case.
        ASSERT_NE(at, std::string::npos) << "case does not apply: " << c.from;
        xml.replace(at, std::string(c.from).size(), c.to);
    }
    const TmxResult result = parseTmx(xml, "broken.tmx");
    expectCleanError(result, "broken.tmx");
    // Looks for a part of the message, so an entry may give just the telling words; the path in
    // front is checked by the helper.
    EXPECT_NE(result.error.find(c.error), std::string::npos)
        << "got: " << result.error << "\nwanted: " << c.error;
}

// Several entries sit at a limit. HugeArea keeps each side within 1048576, but 4096 x 4096 is
// 16777216 tiles. GidsPastTheFlagBits ends at 268435450 + 24 - 1 = 268435473, beyond 268435455.
// OverlappingTilesets starts at 20 while the first set runs to 24. UnknownGid uses 25, one past
// that set. Tiles count from 0 along the rows, so tile 3 of a map two wide is column 1, row 1.
const BrokenCase kBrokenCases[] = {
    {"Empty", "", "", "XML parse error at offset 0: "},
    {"NotXml", "", "Walls 1,0,0,1", "XML parse error at offset"},
    {"Truncated", "</map>", "", "XML parse error"},
    {"WrongRoot", "", "<tileset/>", "root element is 'tileset', expected 'map'"},
    {"MissingWidth", "width=\"2\" height=\"2\" tilewidth", "height=\"2\" tilewidth",
     "map has no 'width' attribute"},
    {"TextWidth", "width=\"2\" height", "width=\"two\" height",
     "map width='two' is not a whole number"},
    {"NewlineInAttribute", "width=\"2\" height", "width=\"&#10;2\" height",
     "map width='\\x0a2' is not a whole number"},
    {"FractionalWidth", "width=\"2\" height", "width=\"2.5\" height", "is not a whole number"},
    {"NegativeHeight", "height=\"2\" tilewidth", "height=\"-2\" tilewidth",
     "map height -2 is out of range 1..1048576"},
    {"OverflowingWidth", "width=\"2\" height", "width=\"99999999999999999999\" height",
     "map width '99999999999999999999' is out of range"},
    {"HugeArea", "width=\"2\" height=\"2\" tilewidth", "width=\"4096\" height=\"4096\" tilewidth",
     "map of 4096x4096 tiles is larger than 1048576 tiles"},
    {"ZeroTileSize", "tileheight=\"32\" infinite", "tileheight=\"0\" infinite",
     "map tileheight 0 is out of range"},
    {"Isometric", "orthogonal", "isometric", "orientation 'isometric' is not supported"},
    {"Infinite", "infinite=\"0\"", "infinite=\"1\"", "infinite maps are not supported"},
    {"ExternalTileset", "name=\"walls\"", "source=\"walls.tsx\" name=\"walls\"",
     "external tileset 'walls.tsx' is not supported"},
    {"TilesetWithoutImage", "<image source=\"walls.png\" width=\"256\" height=\"96\"/>", "",
     "tileset 'walls' has no image"},
    {"ImageWithoutSource", "source=\"walls.png\" ", "", "tileset 'walls' image has no 'source'"},
    {"ImageSourceNamesNoFile", "source=\"walls.png\"", "source=\"./\"",
     "tileset 'walls' image source './' names no file"},
    {"ImageWithoutHeight", " height=\"96\"", "", "tileset 'walls' image has no 'height'"},
    {"ZeroTileCount", "tilecount=\"24\"", "tilecount=\"0\"",
     "tileset 'walls' tilecount 0 is out of range"},
    {"TilesetWithoutFirstGid", "firstgid=\"1\" ", "",
     "tileset 'walls' has no 'firstgid' attribute"},
    {"GidsPastTheFlagBits", "firstgid=\"1\"", "firstgid=\"268435450\"",
     "tileset 'walls' has gids that run past 268435455"},
    {"OverlappingTilesets", " <layer",
     R"(<tileset firstgid="20" name="more" tilewidth="8" tileheight="8" tilecount="4" columns="2">)"
     R"(<image source="m.png" width="16" height="16"/></tileset> <layer)",
     "tileset 'more' overlaps the gids of tileset 'walls'"},
    {"ShortLayer", "1,0,\n0,24", "1,0,\n0", "layer 'Walls' has 3 tiles, expected 4"},
    {"LongLayer", "1,0,\n0,24", "1,0,\n0,24,5", "layer 'Walls' has more than 4 tiles"},
    {"Base64", "encoding=\"csv\"", "encoding=\"base64\"",
     "layer 'Walls' uses encoding 'base64'; only CSV layers are supported"},
    {"XmlTiles", " encoding=\"csv\"", "", "layer 'Walls' uses XML tile elements"},
    {"Compressed", "encoding=\"csv\"", "encoding=\"csv\" compression=\"zlib\"",
     "layer 'Walls' uses compression 'zlib'"},
    {"Letter", "0,24", "0,x4", "layer 'Walls' has a non-numeric value 'x' at tile 3"},
    {"Space", "0,24", "0,2 4", "layer 'Walls' has an unexpected '4' after tile 3"},
    {"EmptyValue", "1,0,", "1,,", "layer 'Walls' has an empty value at tile 1"},
    {"TrailingComma", "0,24\n", "0,24,\n", "layer 'Walls' has an empty value at tile 4"},
    {"NegativeGid", "0,24", "0,-24", "layer 'Walls' has a non-numeric value '-' at tile 3"},
    {"ControlByte", "0,24", "0,\x01", "layer 'Walls' has a non-numeric value byte 0x01 at tile 3"},
    {"GidTooLarge", "0,24", "0,4294967296",
     "layer 'Walls' has a value too large for a gid at tile 3"},
    {"UnknownGid", "0,24", "0,25",
     "layer 'Walls' tile 3 (column 1, row 1) has gid 25, which no tileset holds"},
    {"LayerSizeMismatch", "<layer name=\"Walls\" width=\"2\"", "<layer name=\"Walls\" width=\"3\"",
     "layer 'Walls' is 3x2, the map is 2x2"},
    {"LayerWithoutHeight", "width=\"2\" height=\"2\">", "width=\"2\">",
     "layer 'Walls' has no 'height' attribute"},
    {"LayerWithoutData", "<data encoding=\"csv\">\n1,0,\n0,24\n</data>", "",
     "layer 'Walls' has no data"},
    {"EmptyData", "\n1,0,\n0,24\n", "  ", "layer 'Walls' has no tile data"},
};

// The generator names each test after its case instead of a number. GoogleTest needs these names
// to be unique and made of letters and digits, so a new entry must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, TmxBrokenInputTest, ::testing::ValuesIn(kBrokenCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                             return std::string(info.param.name);
                         });

// Every cut-short copy of a good map fails cleanly, and single-byte damage anywhere either
// still parses or fails with one line: never a crash or an out-of-bounds read.
TEST(TmxMapTest, SurvivesTruncationAndByteDamage) {
    const std::string good = readAll(fixture("good.tmx"));
    // readAll gives an empty string for a missing file, and with no bytes to damage the loops
    // below would prove nothing.
    ASSERT_FALSE(good.empty());
    const std::size_t end = good.rfind("</map>");
    ASSERT_NE(end, std::string::npos);
    // The longest copy is end + 4 bytes and stops at "</ma", so the closing tag is never complete
    // and each copy must be refused.
    for (std::size_t length = 0; length < end + 5; ++length) {
        // A view into the full text, not a copy: the bytes after the cut are still in memory, so
        // the parser must go by the length and can't rely on a terminator.
        const TmxResult result = parseTmx(std::string_view(good).substr(0, length), "cut.tmx");
        expectCleanError(result, "cut.tmx");
    }
    // Digits and signs alter numbers, the markup characters break the structure, and the zero byte
    // and 0xff are not ordinary text at all.
    const char damage[] = {'0', '9', '-', ',', '<', '>', '"', ' ', '\0', '\xff'};
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (const char byte : damage) {
            // A fresh copy each time keeps the damage to a single byte.
            std::string copy = good;
            copy[at] = byte;
            const TmxResult result = parseTmx(copy, "hit.tmx");
            // Both outcomes are allowed, since some damage leaves a valid map, such as a '0'
            // written over a '0'. Only the form of an error is checked.
            if (!result) expectCleanError(result, "hit.tmx");
        }
    }
}

}  // namespace
}  // namespace engine
