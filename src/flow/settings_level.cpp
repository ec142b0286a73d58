// Level construction: the maze, the rocks, the cars and the flags of a round.
#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "flow/flag_kinds.h"
#include "flow/maze_cells.h"
#include "flow/settings.h"

namespace flagrunner {

namespace {
constexpr Vec3 kLevelPosition{0.5f, 0.5f, 0};

// A red car's name, its start and the first round it appears in.
struct RedCarStart {
    const char* name;
    Vec3 position;
    int firstRound;
};
// Keep the rows in rising order of firstRound, since instantiateCars stops at the first car that
// is not due yet.
constexpr RedCarStart kRedCars[] = {{"RedCar1", {0, -24, 0}, 1},
                                    {"RedCar2", {-2, -24, 0}, 3},
                                    {"RedCar3", {2, -24, 0}, 5},
                                    {"RedCar4", {-4, -24, 0}, 7},
                                    {"RedCar5", {4, -24, 0}, 9}};

// Indexed by the round modulo 16, so the maze of round 16 comes first. Entries 0, 4, 8 and 12 are
// the challenging stages, which roundKindOfLevel relies on.
const char* const kLevels[16] = {
    "Levels/Level-g4", "Levels/Level-p1", "Levels/Level-p2", "Levels/Level-p3",
    "Levels/Level-p4", "Levels/Level-b1", "Levels/Level-b2", "Levels/Level-b3",
    "Levels/Level-b4", "Levels/Level-o1", "Levels/Level-o2", "Levels/Level-o3",
    "Levels/Level-o4", "Levels/Level-g1", "Levels/Level-g2", "Levels/Level-g3"};

// The positions compared are whole numbers, which float holds exactly, so no tolerance is needed.
bool contains(const std::vector<Vec3>& list, Vec3 p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}
}  // namespace

std::string Settings::levelPath(int round) {
    // Round 17 gives 1 and starts the mazes over; a negative round is moved up into 0 to 15.
    int index = round % 16;
    if (index < 0) index += 16;
    return kLevels[index];
}

// Finds the path's place in the table and reduces it to a kind: "Levels/Level-b2" is entry 6, so
// kind 2, and "Levels/Level-g4" is entry 0, so kind 4.
int Settings::roundKindOfLevel(const std::string& path) {
    for (int i = 0; i < 16; ++i)
        if (path == kLevels[i]) return i % 4 == 0 ? 4 : i % 4;
    return 0;
}

// Two more rocks from each challenging stage up to round 16, then 9 for good. That stays below the
// 20 entries of an authored table, so one refill is always enough.
int Settings::rockCount(int round) {
    if (round <= 3) return 1;
    if (round <= 7) return 3;
    if (round <= 11) return 5;
    if (round <= 15) return 7;
    return 9;
}

int Settings::redCarCount(int round) {
    int n = 0;
    for (const auto& car : kRedCars)
        if (round >= car.firstRound) ++n;
    return n;
}

// Hands out the member itself, not a copy, so what setRock erases stays gone in later rounds. A
// remainder of 0, a challenging stage, falls to the default.
std::vector<Vec3>& Settings::rockTableFor(int round) {
    switch (((round % 4) + 4) % 4) {
        case 1:
            return RockPosition1;
        case 2:
            return RockPosition2;
        case 3:
            return RockPosition3;
        default:
            return RockPosition4;
    }
}

void Settings::seedFromClock() {
    world().random().setSeed(engine::truncateTicks(world().clock().ticks()));
}

void Settings::createLevel() {
    // The old maze is removed through the parent of its Wall objects; one without a parent is left
    // alone.
    for (engine::GameObject* wall : world().findAllWithTag("Wall"))
        if (wall->parent()) world().destroy(wall->parent());
    // Dropped before building, so that if the build fails setFlags finds no tilemap and returns
    // early.
    tilemap.reset();
    const std::string path = levelPath(Round);
    engine::GameObject* level = world().instantiate(path, kLevelPosition, gameObject().rotation());
    if (!level) {
        // No round can be played without its maze.
        world().stopWithError("cannot build the maze: " + world().lastError());
        return;
    }
    tilemap = engine::refTo(level->getComponentInChildren<engine::Tilemap>());
}

void Settings::setRock() {
    for (engine::GameObject* rock : world().findAllWithTag("Rock")) world().destroy(rock);
    const int count = rockCount(Round);
    std::vector<Vec3>& table = rockTableFor(Round);
    // The tables lose every position they give. Once one holds fewer than a round needs, it is
    // filled again from its authored entries, so a round always gets the rocks it announces.
    if (static_cast<int>(table.size()) < count) {
        const int kind = ((Round % 4) + 3) % 4;  // 1, 2, 3, 0 -> 0, 1, 2, 3
        // Replaces the leftovers instead of adding to them, so no position is listed twice. Laid
        // out once each, rounds 1, 5, 9 and 13 take 1 + 3 + 5 + 7 = 16 of the 20; the 4 left are
        // too few for round 17's 9, which triggers the refill.
        table = authoredRockTables_[static_cast<std::size_t>(kind)];
    }
    CurrentRocksPosition.clear();
    for (int i = 0; i < count && !table.empty(); ++i) {
        seedFromClock();
        const int index = world().random().range(0, static_cast<int>(table.size()));
        const Vec3 position = table[static_cast<std::size_t>(index)];
        // setFlags reads this list to keep flags off the rocks and the cells beside them.
        CurrentRocksPosition.push_back(position);
        if (engine::GameObject* rock =
                world().instantiate("Prefabs/Rock", position, gameObject().rotation()))
            rock->name = "Rock" + std::to_string(i);
        // Taking the entry out keeps two rocks off one cell even if both draws get the same seed.
        table.erase(table.begin() + index);
    }
}

void Settings::instantiateCars() {
    if (engine::GameObject* car = world().instantiate(Car)) {
        car->setPosition(kPlayerStart);
        car->name = "Car";
    }
    if (engine::GameObject* camera = world().find("Main Camera")) camera->setPosition(kCameraStart);
    isRedCarMove = false;
    const std::string& redCarTemplate = isChallengingStage(Round) ? RedCarBonus : RedCar;
    for (const auto& start : kRedCars) {
        // Round 4 places RedCar1 and RedCar2, then stops at RedCar3, which is due from round 5.
        if (Round < start.firstRound) break;
        if (engine::GameObject* red = world().instantiate(redCarTemplate)) {
            red->setPosition(start.position);
            red->name = start.name;
        }
    }
}

void Settings::setFlags() {
    AllPositionsList.clear();
    totalFlags = kFlagsPerRound;
    if (!tilemap) return;
    Bounds = tilemap->cellBounds();
    TileArray = tilemap->getTilesBlock(Bounds);
    // Columns outside, rows inside: this fixes the order of the candidates, and a seeded draw
    // picks by index, so swapping the loops would change the layout a seed gives.
    for (int i = 0; i < Bounds.size.x; ++i) {
        for (int j = 0; j < Bounds.size.y; ++j) {
            if (TileArray[i + static_cast<std::size_t>(j) * Bounds.size.x]) continue;
            // Block cell (26, 46) becomes world cell (4, 14), the units of the rock and car
            // tables.
            const float x = static_cast<float>(i - kCellOriginX);
            const float y = static_cast<float>(j - kCellOriginY);
            // The cell and its four side neighbours; a rock or car start on any of them rules the
            // cell out, while one on a diagonal does not.
            const Vec3 around[5] = {
                {x, y, 0}, {x, y + 1, 0}, {x, y - 1, 0}, {x + 1, y, 0}, {x - 1, y, 0}};
            bool eligible = true;
            for (const Vec3& p : around)
                if (contains(CurrentRocksPosition, p) || contains(CarsPosition, p))
                    eligible = false;
            if (eligible) AllPositionsList.push_back({x, y, 0});
        }
    }
    auto place = [this](const FlagKind& kind, int number) {
        // Never draw from an empty list: a maze with too few free cells gets fewer flags.
        if (AllPositionsList.empty()) return;
        const int index = world().random().range(0, static_cast<int>(AllPositionsList.size()));
        const Vec3 at = AllPositionsList[static_cast<std::size_t>(index)];
        if (engine::GameObject* flag = world().instantiate(kind.templ, at, gameObject().rotation()))
            flag->name = flagName(kind, number);
        // A used cell leaves the list, so no two flags share one. What remains afterwards is what
        // flagCandidates() returns.
        AllPositionsList.erase(AllPositionsList.begin() + index);
    };
    // Kinds that do not reseed go on from the last seed.
    for (const FlagKind& kind : kFlagKinds)
        for (int n = 1; n <= kind.perRound; ++n) {
            // The eight normal flags are each drawn from a fresh seed; FlagL and FlagS then take
            // the next two numbers after the eighth.
            if (kind.reseedsEachDraw && !AllPositionsList.empty()) seedFromClock();
            place(kind, n);
        }
}

// The same four steps in the same order as startGame(), without touching the high score or
// starting play.
void Settings::layOutRound() {
    createLevel();
    setRock();
    instantiateCars();
    setFlags();
}

}  // namespace flagrunner
