// Checks every shipped maze against what the game relies on: where the cars start and the rocks
// may stand, that the maze is closed, connected and full of loops, that no rock can cut it, and
// that its tiles follow the wall-mask contract of the maze tilesets.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/tmx_map.h"
#include "flow/maze_cells.h"

namespace {

// Orders by x, then by y, which is what lets std::set keep cells sorted and treat two equal cells
// as one.
struct Cell {
    int x, y;
    bool operator<(const Cell& o) const { return x != o.x ? x < o.x : y < o.y; }
    bool operator==(const Cell& o) const { return x == o.x && y == o.y; }
};

// Facts of the game: map size, the cell that block (22, 32) stands for, the drivable window.
constexpr int kMapWidth = 40;
constexpr int kMapHeight = 62;
constexpr int kTileSize = 32;
// World cell (x, y) lies in column x + kOriginX and in row y + kOriginY, counted from the bottom
// of the map, so y grows upward.
constexpr int kOriginX = flagrunner::kCellOriginX;
constexpr int kOriginY = flagrunner::kCellOriginY;
// Both ends are inclusive, which makes the window 32 by 56 cells, or 1792.
constexpr int kWindowX0 = -15, kWindowX1 = 16, kWindowY0 = -27, kWindowY1 = 28;

constexpr Cell kPlayerStart{0, -22};
constexpr Cell kAbovePlayerStart{0, -21};  // the car sets off upward by itself
// Order matters: entry 0 is the same cell as kPlayerStart, and entry 1 is where a flood starts
// while the player's cell is blocked.
constexpr std::array<Cell, 6> kCarStarts = {
    {{0, -22}, {0, -24}, {2, -24}, {-2, -24}, {4, -24}, {-4, -24}}};
// One table per level digit, so p3, b3, o3 and g3 must all keep the cells of the third table free.
constexpr std::array<std::array<Cell, 20>, 4> kRockTables = {{
    {{{4, 14},  {10, 19},   {12, 24},  {0, 26},   {-7, 21},  {-11, 10}, {13, 10},
      {4, 7},   {-6, 4},    {15, -19}, {2, -2},   {10, 1},   {16, -7},  {7, -9},
      {-6, -7}, {-14, -13}, {3, -14},  {-5, -15}, {10, -22}, {-6, -22}}},
    {{{1, 12},  {6, 17},    {12, 25},  {-1, 28},  {-6, 27},  {-12, 12}, {16, 9},
      {0, 5},   {-14, 2},   {12, -12}, {-4, -1},  {9, 4},    {-15, -8}, {5, -2},
      {-7, -5}, {-11, -13}, {1, -9},   {-3, -16}, {15, -22}, {-10, -23}}},
    {{{-4, 15},  {2, 17},    {13, 26}, {-8, 25}, {-11, 28}, {-15, 16}, {13, 13},
      {2, 1},    {-8, 7},    {7, -17}, {-3, 0},  {7, 3},    {-12, -2}, {10, -2},
      {-2, -13}, {-10, -15}, {8, -10}, {5, -25}, {12, -22}, {-11, -22}}},
    {{{-3, 10},  {3, 12},    {8, 24},  {-8, 16},  {3, 24},   {-6, 28},  {14, 13},
      {-10, 2},  {-12, 11},  {9, -13}, {1, -5},   {11, 3},   {-11, -6}, {-6, -9},
      {-7, -20}, {-15, -22}, {0, -10}, {12, -27}, {14, -14}, {-15, -20}}},
}};

// Our own bounds for the mazes we ship.
constexpr int kStartAreaX0 = -4, kStartAreaY0 = -24, kStartAreaX1 = 4, kStartAreaY1 = -21;
// Zero means that a single free cell with fewer than two free neighbours fails the maze.
constexpr int kMaxDeadEnds = 0;
constexpr std::size_t kMinFlagCells = 100;   // the game needs 10; flags should have room
// With 1792 window cells the threshold is 268.8, so two mazes must differ in at least 269 cells.
constexpr double kMinDifferentShare = 0.15;  // of the window's cells, between any two mazes

// The maze tilesets: local id k < 16 is the wall with 4-neighbour wall mask k, 16 the road,
// 17..23 road variants.
constexpr std::uint32_t kFirstGid = 1;
constexpr std::uint32_t kRoadGid = kFirstGid + 16;
constexpr std::uint32_t kLastRoadGid = kFirstGid + 23;
// One bit per side, set when that neighbour is a wall; all four together give 15, the last wall
// tile before the road at local id 16.
constexpr int kNorth = 1, kEast = 2, kSouth = 4, kWest = 8;

const std::array<Cell, 4> kSteps = {{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};

// Both characters carry meaning: the letter picks the theme and the digit, 1 to 4, picks the rock
// table. A new name has to keep this form.
const std::vector<std::string>& levelNames() {
    static const std::vector<std::string> names = {"p1", "p2", "p3", "p4", "b1", "b2", "b3", "b4",
                                                   "o1", "o2", "o3", "o4", "g1", "g2", "g3", "g4"};
    return names;
}

// Each level is loaded once per process, and a failed load is cached with its error as well.
// Inserting into a std::map doesn't move its elements, so references returned earlier stay valid
// while more levels load; the fixture and Maze rely on that.
const engine::TmxResult& loadLevel(const std::string& name) {
    static std::map<std::string, engine::TmxResult> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        const std::string path =
            std::string(FLAGRUNNER_SOURCE_ASSETS) + "/Levels/Level-" + name + ".tmx";
        it = cache.emplace(name, engine::loadTmx(path)).first;
    }
    return it->second;
}

// The digit becomes an index: "b3" gives '3' - '1' = 2. Both at() calls throw on a name that is
// too short or a digit outside 1 to 4.
const std::array<Cell, 20>& rockTableOf(const std::string& name) {
    return kRockTables.at(static_cast<std::size_t>(name.at(1) - '1'));
}

bool inWindow(Cell c) {
    return c.x >= kWindowX0 && c.x <= kWindowX1 && c.y >= kWindowY0 && c.y <= kWindowY1;
}

// Covers 9 by 4 cells, ends included, where the corridor test tolerates open 2x2 squares.
bool inStartArea(Cell c) {
    return c.x >= kStartAreaX0 && c.x <= kStartAreaX1 && c.y >= kStartAreaY0 && c.y <= kStartAreaY1;
}

// A maze seen in world cells: the wall layer's zero gids are free, off the map is wall.
class Maze {
  public:
    // Only a reference is kept, so the map must outlive the Maze.
    explicit Maze(const engine::TmxMap& map) : map_(map) {}

    static bool onMap(Cell c) {
        const int i = c.x + kOriginX, j = c.y + kOriginY;
        return i >= 0 && i < kMapWidth && j >= 0 && j < kMapHeight;
    }
    // Index into a layer's gids: column i, TMX row H-1-j.
    static std::size_t indexOf(Cell c) {
        // TMX stores its top row first while j counts from the bottom, so j = 0 lands in row 61
        // and starts at index 2440. There is no range check here; callers test onMap first.
        const int i = c.x + kOriginX, j = c.y + kOriginY;
        return static_cast<std::size_t>((kMapHeight - 1 - j) * kMapWidth + i);
    }
    // Off the map the answer is 1 for whichever layer is asked, a non-zero gid that reads as wall.
    // This lets neighbour lookups step over the edge without checks of their own.
    std::uint32_t gid(std::size_t layer, Cell c) const {
        return onMap(c) ? map_.layers.at(layer).gids.at(indexOf(c)) : 1;
    }
    bool isFree(Cell c) const { return onMap(c) && gid(0, c) == 0; }

    std::vector<Cell> allCells() const {
        std::vector<Cell> cells;
        for (int j = 0; j < kMapHeight; ++j)
            for (int i = 0; i < kMapWidth; ++i) cells.push_back({i - kOriginX, j - kOriginY});
        return cells;
    }
    std::vector<Cell> freeCells() const {
        std::vector<Cell> cells;
        for (const Cell c : allCells())
            if (isFree(c)) cells.push_back(c);
        return cells;
    }
    int freeNeighbours(Cell c) const {
        int n = 0;
        for (const Cell s : kSteps) n += isFree({c.x + s.x, c.y + s.y}) ? 1 : 0;
        return n;
    }
    // Free cells reachable from `start` without entering `blocked`.
    std::set<Cell> reachable(Cell start, const std::set<Cell>& blocked = {}) const {
        std::set<Cell> seen;
        if (!isFree(start) || blocked.count(start)) return seen;
        std::vector<Cell> stack = {start};
        seen.insert(start);
        while (!stack.empty()) {
            const Cell c = stack.back();
            stack.pop_back();
            for (const Cell s : kSteps) {
                const Cell n{c.x + s.x, c.y + s.y};
                if (isFree(n) && !blocked.count(n) && seen.insert(n).second) stack.push_back(n);
            }
        }
        return seen;
    }
    // Whether every free cell outside `blocked` is reachable from `start`.
    bool connectedWithout(Cell start, const std::set<Cell>& blocked) const {
        std::size_t open = 0;
        for (const Cell c : freeCells()) open += blocked.count(c) ? 0 : 1;
        return reachable(start, blocked).size() == open;
    }
    // Neighbours off the map count as walls. A wall whose only free neighbour is to the north gets
    // 2 + 4 + 8 = 14, which the tile test expects as gid 15.
    int wallMask(Cell c) const {
        return (isFree({c.x, c.y + 1}) ? 0 : kNorth) | (isFree({c.x + 1, c.y}) ? 0 : kEast) |
               (isFree({c.x, c.y - 1}) ? 0 : kSouth) | (isFree({c.x - 1, c.y}) ? 0 : kWest);
    }

  private:
    const engine::TmxMap& map_;
};

class MazeTest : public ::testing::TestWithParam<std::string> {
  protected:
    // A failed ASSERT here keeps the test body from running, so map() and maze() are not
    // dereferenced while empty. The size checks matter because Maze computes its indexes from the
    // constants, not from the map's own width and height.
    void SetUp() override {
        const engine::TmxResult& result = loadLevel(GetParam());
        ASSERT_TRUE(result) << result.error;
        ASSERT_GE(result.map->layers.size(), 1u);
        ASSERT_EQ(result.map->width, kMapWidth);
        ASSERT_EQ(result.map->height, kMapHeight);
        map_ = &*result.map;
        maze_.emplace(*map_);
    }
    const engine::TmxMap& map() const { return *map_; }
    const Maze& maze() const { return *maze_; }
    const std::array<Cell, 20>& rocks() const { return rockTableOf(GetParam()); }

  private:
    const engine::TmxMap* map_ = nullptr;
    // Optional because Maze has no default constructor and can only be built once SetUp has its
    // map.
    std::optional<Maze> maze_;
};

TEST_P(MazeTest, IsAnOrthogonalMapWithItsThemeTileset) {
    const std::string theme(1, GetParam()[0]);
    EXPECT_EQ(map().tileWidth, kTileSize);
    EXPECT_EQ(map().tileHeight, kTileSize);
    ASSERT_EQ(map().layers.size(), 2u);
    EXPECT_EQ(map().layers[0].name, "Walls");
    EXPECT_EQ(map().layers[1].name, "Ground");
    ASSERT_EQ(map().tilesets.size(), 1u);
    const engine::TmxTileset& tiles = map().tilesets[0];
    EXPECT_EQ(tiles.firstGid, static_cast<int>(kFirstGid));
    EXPECT_EQ(tiles.name, "maze-" + theme);
    EXPECT_EQ(tiles.tileWidth, kTileSize);
    EXPECT_EQ(tiles.tileHeight, kTileSize);
    // The sheet's numbers belong together: 8 columns by 3 rows of 32-pixel tiles give 24 tiles and
    // an image of 256 by 96.
    EXPECT_EQ(tiles.tileCount, 24);
    EXPECT_EQ(tiles.columns, 8);
    EXPECT_EQ(tiles.imagePath,
              std::string(FLAGRUNNER_SOURCE_ASSETS) + "/Tiles/maze-" + theme + ".png");
    EXPECT_EQ(tiles.imageWidth, 256);
    EXPECT_EQ(tiles.imageHeight, 96);
    const std::string& colour = map().backgroundColor;
    ASSERT_EQ(colour.size(), 7u) << colour;
    EXPECT_EQ(colour[0], '#');
    // The search starts at 1 to skip the '#'; npos means the other six characters are all hex
    // digits.
    EXPECT_EQ(colour.find_first_not_of("0123456789abcdefABCDEF", 1), std::string::npos);
}

TEST_P(MazeTest, IsClosedAndEveryFreeCellIsReachableFromTheStart) {
    const std::vector<Cell> free = maze().freeCells();
    for (const Cell c : free) EXPECT_TRUE(inWindow(c)) << c.x << "," << c.y << " is outside";
    // Compares sizes only, which is enough because the flood never leaves the free cells.
    EXPECT_EQ(maze().reachable(kPlayerStart).size(), free.size());
}

TEST_P(MazeTest, CarStartsAndEveryRockCellOfItsTableAreFree) {
    for (const Cell c : kCarStarts) EXPECT_TRUE(maze().isFree(c)) << c.x << "," << c.y;
    EXPECT_TRUE(maze().isFree(kAbovePlayerStart));
    for (const Cell c : rocks()) EXPECT_TRUE(maze().isFree(c)) << c.x << "," << c.y;
    // The red cars can drive out without passing the player's start cell.
    EXPECT_TRUE(maze().connectedWithout(kCarStarts[1], {kPlayerStart}));
}

TEST_P(MazeTest, CorridorsAreOneCellWideWithLoopsEverywhere) {
    int deadEnds = 0;
    for (const Cell c : maze().freeCells()) {
        if (maze().freeNeighbours(c) < 2) ++deadEnds;
    }
    EXPECT_LE(deadEnds, kMaxDeadEnds);
    for (const Cell c : maze().allCells()) {
        // Order is c, right, above, diagonal, so entries 0 and 3 form one diagonal and 1 and 2 the
        // other. Squares past the map's edge read as wall there.
        const std::array<Cell, 4> square = {
            {c, {c.x + 1, c.y}, {c.x, c.y + 1}, {c.x + 1, c.y + 1}}};
        bool allFree = true, allInStart = true;
        for (const Cell s : square) {
            allFree = allFree && maze().isFree(s);
            allInStart = allInStart && inStartArea(s);
        }
        EXPECT_FALSE(allFree && !allInStart) << "open 2x2 at " << c.x << "," << c.y;
        // Wall tiles only know their four neighbours, so blocks must not meet at a corner.
        const bool a = maze().isFree(square[0]), b = maze().isFree(square[3]);
        const bool d = maze().isFree(square[1]), e = maze().isFree(square[2]);
        // True for a checkerboard only: each diagonal is uniform and the two differ. It catches
        // two walls meeting at a corner and, by the same pattern, two free cells doing so.
        EXPECT_FALSE(a == b && d == e && a != d)
            << "blocks touch at a corner at " << c.x << "," << c.y;
    }
}

TEST_P(MazeTest, NoSetOfRocksFromItsTableCutsTheMaze) {
    const std::set<Cell> all(rocks().begin(), rocks().end());
    for (const Cell rock : rocks()) {
        // Follows from the checks below when they hold, but names the single rock that cuts the
        // maze when one does.
        EXPECT_TRUE(maze().connectedWithout(kPlayerStart, {rock})) << rock.x << "," << rock.y;
        // With a rock-free free neighbour, a rock cell left empty joins the rest, so any
        // subset of the table leaves the maze connected once all twenty do.
        bool joined = false;
        for (const Cell s : kSteps) {
            const Cell n{rock.x + s.x, rock.y + s.y};
            joined = joined || (maze().isFree(n) && !all.count(n));
        }
        EXPECT_TRUE(joined) << rock.x << "," << rock.y << " is walled in by rocks";
    }
    EXPECT_TRUE(maze().connectedWithout(kPlayerStart, all));
}

TEST_P(MazeTest, LeavesRoomForTheFlags) {
    std::set<Cell> banned;
    // Bans a cell and its four side neighbours, not the diagonal ones. Overlapping crosses merge
    // in the set, and banned walls don't matter because only free cells are counted afterwards.
    const auto ban = [&](Cell c) {
        banned.insert(c);
        for (const Cell s : kSteps) banned.insert({c.x + s.x, c.y + s.y});
    };
    for (const Cell c : kCarStarts) ban(c);
    for (const Cell c : rocks()) ban(c);
    std::size_t eligible = 0;
    for (const Cell c : maze().freeCells()) eligible += banned.count(c) ? 0 : 1;
    EXPECT_GE(eligible, kMinFlagCells);
}

TEST_P(MazeTest, TilesFollowTheWallMaskContract) {
    for (const Cell c : maze().allCells()) {
        const std::uint32_t wall = maze().gid(0, c);
        const std::uint32_t ground = maze().gid(1, c);
        if (maze().isFree(c)) {
            // Road gids run from 17 to 24, so an empty ground tile under a free cell fails too.
            EXPECT_GE(ground, kRoadGid) << c.x << "," << c.y;
            EXPECT_LE(ground, kLastRoadGid) << c.x << "," << c.y;
        } else {
            EXPECT_EQ(wall, kFirstGid + static_cast<std::uint32_t>(maze().wallMask(c)))
                << c.x << "," << c.y;
            EXPECT_EQ(ground, 0u) << c.x << "," << c.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MazeTest, ::testing::ValuesIn(levelNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // The level name becomes the test's suffix, so names must be unique
                             // and use only letters, digits and underscores.
                             return info.param;
                         });

// Compares each unordered pair once, 120 pairs for 16 levels. The colour check works both ways:
// levels with the same letter must share a background colour, and levels with different letters
// must not.
TEST(MazeSetTest, EveryMazeDiffersFromTheOthersAndGroupsShareATheme) {
    const int windowCells = (kWindowX1 - kWindowX0 + 1) * (kWindowY1 - kWindowY0 + 1);
    const auto& names = levelNames();
    for (std::size_t a = 0; a < names.size(); ++a) {
        const engine::TmxResult& ra = loadLevel(names[a]);
        ASSERT_TRUE(ra) << ra.error;
        for (std::size_t b = a + 1; b < names.size(); ++b) {
            const engine::TmxResult& rb = loadLevel(names[b]);
            ASSERT_TRUE(rb) << rb.error;
            const Maze ma(*ra.map), mb(*rb.map);
            int differ = 0;
            for (int x = kWindowX0; x <= kWindowX1; ++x)
                for (int y = kWindowY0; y <= kWindowY1; ++y)
                    differ += ma.isFree({x, y}) != mb.isFree({x, y}) ? 1 : 0;
            EXPECT_GE(differ, kMinDifferentShare * windowCells) << names[a] << " vs " << names[b];
            const bool sameGroup = names[a][0] == names[b][0];
            EXPECT_EQ(ra.map->backgroundColor == rb.map->backgroundColor, sameGroup)
                << names[a] << " vs " << names[b];
        }
    }
}

}  // namespace
