// The physics world's rules: what the casts report (walls, boxes, circles, triggers, starts on
// boundaries, ties) and when trigger contacts begin and end.

#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/physics_maze.h"

namespace {

using engine::Vec2;
using engine::physics::ColliderId;
using engine::physics::ColliderInfo;
using engine::physics::Hit;
using engine::physics::World;

// Checks the physics world directly, without game objects: each test adds grids, boxes and
// circles, then compares casts or contact callbacks with values worked out by hand. Casts treat
// shapes as closed, so touching an edge is a hit, and equal distances are settled by the lower id.
// Contacts need a strict overlap, so touching is not enough. Contact state lives in the world
// between updates, which is why those tests move or remove colliders and call update in a set
// order. This tolerance absorbs float rounding; results that must be exact are compared without
// it.
constexpr float kEps = 1e-5f;

using physics_test::addMaze;
using physics_test::solid;
using physics_test::trigger;

// Line casts against the walls

// y=2   . # . .
// y=1   # . . .
// y=0   . . . .
const std::vector<std::string> kCornerMaze = {".#..", "#...", "...."};

// For a case that expects no hit, the distance and point are placeholders, as the test returns
// before reading them.
struct GridCase {
    const char* name;
    Vec2 a, b;
    bool hits;
    float distance;
    Vec2 point;
};

class GridLineCast : public ::testing::TestWithParam<GridCase> {};

// The maze has walls on (1, 2) and (0, 1), so the solid squares are x 0.5 to 1.5 by y 1.5 to 2.5,
// and x -0.5 to 0.5 by y 0.5 to 1.5. The expected distances are measured to those edges.
TEST_P(GridLineCast, ReportsFirstTouchOfAClosedTile) {
    const GridCase& c = GetParam();
    World world;
    const ColliderId walls = addMaze(world, kCornerMaze);
    const std::optional<Hit> hit = world.lineCast(c.a, c.b);
    // The assertion leaves the test on a mismatch, so the dereferences below are reached only when
    // a hit exists.
    ASSERT_EQ(hit.has_value(), c.hits);
    if (!c.hits) return;
    EXPECT_EQ(hit->id, walls);
    EXPECT_STREQ(hit->tag, "Wall");
    EXPECT_NEAR(hit->distance, c.distance, kEps);
    EXPECT_NEAR(hit->point.x, c.point.x, kEps);
    EXPECT_NEAR(hit->point.y, c.point.y, kEps);
}

// Distance from the centre of a unit cell to its corner, about 0.7071, which is where the diagonal
// casts below first touch a wall.
const float kHalfDiagonal = std::sqrt(0.5f);

// The cases cover starts on a tile, touches of edges and corners, and casts that cross the grid's
// border. For example, from (3, 2) towards (1, 2) the right edge of the wall at x = 1.5 is met
// after 1.5 units, and ending at 1.5 still hits while ending at 1.51 does not. Running along y =
// 1.5 touches the underside of the same wall, so it hits at 1.5 too. The closing lambda turns each
// case's name into the test's name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLineCast,
    ::testing::Values(
        GridCase{"StartOnTileCentre", {1, 2}, {3, 2}, true, 0, {1, 2}},
        GridCase{"StartOnTileEdgeMovingAway", {1.5f, 2}, {3, 2}, true, 0, {1.5f, 2}},
        GridCase{"StartOnTileCornerMovingAway", {1.5f, 1.5f}, {3, 0}, true, 0, {1.5f, 1.5f}},
        GridCase{"FromFreeCellIntoWall", {3, 2}, {1, 2}, true, 1.5f, {1.5f, 2}},
        GridCase{
            "DiagonalThroughCornerOfTwoWalls", {1, 1}, {0, 2}, true, kHalfDiagonal, {0.5f, 1.5f}},
        GridCase{"SameDiagonalTheOtherWay", {0, 2}, {1, 1}, true, kHalfDiagonal, {0.5f, 1.5f}},
        GridCase{
            "DiagonalClippingOneWallCorner", {0, 0}, {1, 1}, true, kHalfDiagonal, {0.5f, 0.5f}},
        GridCase{"DiagonalClippingAWallBesideItsStart",
                 {2, 2},
                 {1, 1},
                 true,
                 kHalfDiagonal,
                 {1.5f, 1.5f}},
        GridCase{"DiagonalThroughFreeCorner", {2, 0}, {3, 1}, false, 0, {}},
        GridCase{"AlongGridLineUnderAWall", {3, 1.5f}, {0, 1.5f}, true, 1.5f, {1.5f, 1.5f}},
        GridCase{"AlongCorridorHitsNothing", {0, 0}, {3, 0}, false, 0, {}},
        GridCase{"EndsExactlyOnWallEdge", {3, 2}, {1.5f, 2}, true, 1.5f, {1.5f, 2}},
        GridCase{"EndsJustShortOfWall", {3, 2}, {1.51f, 2}, false, 0, {}},
        GridCase{"EntersGridFromOutside", {-3, 1}, {0, 1}, true, 2.5f, {-0.5f, 1}},
        GridCase{"LeavesGridWithoutHitting", {3, 0}, {10, 0}, false, 0, {}},
        GridCase{"MissesGridEntirely", {-3, -3}, {10, -3}, false, 0, {}},
        GridCase{"ZeroLengthOnTile", {0, 1}, {0, 1}, true, 0, {0, 1}},
        GridCase{"ZeroLengthOnTileCorner", {0.5f, 0.5f}, {0.5f, 0.5f}, true, 0, {0.5f, 0.5f}},
        GridCase{"ZeroLengthInFreeCell", {2, 1}, {2, 1}, false, 0, {}}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.name; });

TEST(PhysicsLineCast, LongCastsAtAwkwardAnglesFindTheFirstWall) {
    // A closed box of walls around a 6 x 4 room: every cast from inside must stop at the wall
    // its line meets first, whatever the angle.
    World world;
    // Wall cells ring columns 0 to 7 and rows 0 to 5, leaving columns 1 to 6 and rows 1 to 4 free.
    addMaze(world, {"########", "#......#", "#......#", "#......#", "#......#", "########"});
    const Vec2 from{1.3f, 2.2f};
    for (int k = 0; k < 64; ++k) {
        // The step is a 64th of a full turn. The added 0.01 keeps the direction off the axes,
        // where a zero component would make a division below blow up.
        const float angle = static_cast<float>(k) * 0.0981748f + 0.01f;
        const Vec2 dir{std::cos(angle), std::sin(angle)};
        // A length of 20 is far more than the room's diagonal of about 7.2, so every cast has to
        // reach a wall.
        const std::optional<Hit> hit = world.lineCast(from, from + dir * 20.0f);
        ASSERT_TRUE(hit.has_value()) << "angle " << angle;
        // The room's inside spans x in [0.5, 6.5] and y in [0.5, 4.5].
        const float tx = dir.x > 0 ? (6.5f - from.x) / dir.x : (0.5f - from.x) / dir.x;
        // The wall facing the direction in x and the one facing it in y are each met at their own
        // distance; the nearer of the two is where the cast leaves the room.
        const float ty = dir.y > 0 ? (4.5f - from.y) / dir.y : (0.5f - from.y) / dir.y;
        // Ten times looser than the shared tolerance, as the expected value itself is computed in
        // floats with divisions by small components.
        EXPECT_NEAR(hit->distance, std::min(tx, ty), 1e-4f) << "angle " << angle;
    }
}

TEST(PhysicsLineCast, GridSizeMismatchAndEmptyGridsAreSafe) {
    World world;
    // Two solid cells given for a 3 x 2 grid: the rest count as free.
    world.addTileGrid({-0.5f, -0.5f}, 3, 2, {0, 1}, solid("Wall"));
    // A zero or negative width must leave a grid with no tiles, even when cells are supplied with
    // it.
    world.addTileGrid({10, 10}, 0, 5, {1, 1, 1}, solid("Empty"));
    world.addTileGrid({10, 10}, -4, 5, {}, solid("Negative"));
    EXPECT_TRUE(world.lineCast({0, 0}, {1, 0}).has_value());
    // Row 1 received no cells, so it has to read as free rather than run past the end of the
    // supplied data.
    EXPECT_FALSE(world.lineCast({0, 1}, {2, 1}).has_value());
    EXPECT_FALSE(world.lineCast({9, 9}, {20, 20}).has_value());
}

// Line casts against boxes and circles

TEST(PhysicsLineCast, ColliderContainingTheStartComesFirstAtDistanceZero) {
    World world;
    // The wall stands on (4, 0), so its near face is at x = 3.5.
    const ColliderId walls = addMaze(world, {"....#"});
    const ColliderId box = world.addBox({0, 0}, {0.3f, 0.3f}, trigger("Box"));
    const ColliderId circle = world.addCircle({10, 10}, 0.4f, trigger("Circle"));

    std::optional<Hit> hit = world.lineCast({0.1f, 0}, {4, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, box);
    EXPECT_EQ(hit->distance, 0.0f);
    EXPECT_EQ(hit->point, (Vec2{0.1f, 0}));

    hit = world.lineCast({10.2f, 10}, {0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, circle);
    EXPECT_EQ(hit->distance, 0.0f);

    // On the box's edge counts as inside; once past it the wall is next.
    hit = world.lineCast({0.3f, 0}, {4, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, box);
    // Just past the box's edge at 0.3, the cast no longer touches the box and travels 3.5 - 0.31 =
    // 3.19 to the wall.
    hit = world.lineCast({0.31f, 0}, {4, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, walls);
    EXPECT_NEAR(hit->distance, 3.19f, kEps);
}

// The box covers x 2.5 to 3.5 and y -0.25 to 0.25, so from (3, 2) straight down its top is 2 -
// 0.25 = 1.75 away. The circle tagged "Tangent" has its lowest point exactly on y = 0 and must
// count, while the one tagged "Missed" sits 0.01 higher and must not.
TEST(PhysicsLineCast, EntersBoxesBySlabsAndCirclesByTheirRoots) {
    World world;
    const ColliderId box = world.addBox({3, 0}, {0.5f, 0.25f}, solid("Box"));
    const ColliderId grazed = world.addCircle({6, 1}, 1.0f, solid("Tangent"));
    world.addCircle({9, 1.01f}, 1.0f, solid("Missed"));
    const ColliderId ahead = world.addCircle({12, 0.6f}, 1.0f, solid("Ahead"));

    struct Case {
        Vec2 a, b;
        ColliderId id;
        float distance;
    };
    const Case cases[] = {
        {{0, 0}, {20, 0}, box, 2.5f},         // front face
        {{3, 2}, {3, -2}, box, 1.75f},        // from above
        {{2.5f, 1}, {2.5f, -1}, box, 0.75f},  // down its left edge
        {{4.5f, 0}, {20, 0}, grazed, 1.5f},   // tangent to the circle's bottom
        {{12.5f, 0}, {20, 0}, ahead, 0.0f},   // starts inside the last circle
        {{7.5f, 0}, {20, 0}, ahead, 3.7f},    // enters at 12 - sqrt(1 - 0.36) = 11.2
    };
    for (const Case& c : cases) {
        const std::optional<Hit> hit = world.lineCast(c.a, c.b);
        ASSERT_TRUE(hit) << c.a.x << "," << c.a.y;
        EXPECT_EQ(hit->id, c.id) << c.a.x << "," << c.a.y;
        EXPECT_NEAR(hit->distance, c.distance, kEps) << c.a.x << "," << c.a.y;
    }
    EXPECT_FALSE(world.lineCast({7.5f, 0}, {10.5f, 0}).has_value());  // passes under "Missed"
}

// All three shapes have their left side at x = 1.5: 2 - 0.5 for the first, 2.25 - 0.75 for the
// second and 2 - 0.5 for the circle once it has moved. Only the id can then decide which one is
// reported.
TEST(PhysicsLineCast, TriggersAreReportedAndTiesGoToTheLowerId) {
    World world;
    const ColliderId first = world.addBox({2, 0}, {0.5f, 0.5f}, trigger("First"));
    const ColliderId second = world.addBox({2.25f, 0}, {0.75f, 0.25f}, solid("Second"));
    const ColliderId third = world.addCircle({1, 0}, 0.5f, solid("Third"));
    world.setCentre(third, {2, 0});  // now its left edge touches x = 1.5 as well

    std::optional<Hit> hit = world.lineCast({0, 0}, {5, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, first);
    EXPECT_STREQ(hit->tag, "First");
    EXPECT_EQ(hit->distance, 1.5f);

    // With the lowest id gone, the tie passes to the next lowest, not to whichever collider was
    // moved last.
    world.remove(first);
    hit = world.lineCast({0, 0}, {5, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, second);

    // A wall and a box meeting at the same boundary: the lower id wins either way round.
    for (bool wallFirst : {true, false}) {
        World w;
        ColliderId walls = 0, box = 0;
        if (wallFirst) walls = addMaze(w, {"..#"});
        box = w.addBox({1, 0}, {0.5f, 0.5f}, trigger("Box"));
        if (!wallFirst) walls = addMaze(w, {"..#"});
        // Straight down the line x = 1.5 where the box's right edge meets the wall's left edge.
        const std::optional<Hit> h = w.lineCast({1.5f, 2}, {1.5f, -2});
        // Both shapes have their top at y = 0.5, so the cast from y = 2 meets them together after
        // 1.5 units. Adding them in either order shows that a grid gets no special priority over a
        // box.
        ASSERT_TRUE(h);
        EXPECT_EQ(h->id, std::min(walls, box));
        EXPECT_NEAR(h->distance, 1.5f, kEps);
    }
}

TEST(PhysicsLineCast, ZeroLengthCastsReportWhatContainsThePoint) {
    World world;
    const ColliderId box = world.addBox({0, 0}, {0.5f, 0.5f}, solid("Box"));
    const ColliderId circle = world.addCircle({3, 0}, 0.5f, trigger("Circle"));
    EXPECT_EQ(world.lineCast({0.2f, -0.1f}, {0.2f, -0.1f})->id, box);
    EXPECT_EQ(world.lineCast({0.5f, 0.5f}, {0.5f, 0.5f})->id, box);  // its corner
    EXPECT_EQ(world.lineCast({3.5f, 0}, {3.5f, 0})->id, circle);     // its rim
    EXPECT_FALSE(world.lineCast({1.5f, 0}, {1.5f, 0}).has_value());
    // The point lies (0.4, 0.4) from the centre, about 0.566 away, so it is outside the radius of
    // 0.5 although inside the circle's bounding square.
    EXPECT_FALSE(world.lineCast({3.4f, 0.4f}, {3.4f, 0.4f}).has_value());  // inside its box only
}

// The first half switches colliders off and on and then removes them; the second feeds casts NaN,
// infinite and negative values. Both expect an empty result, not a failure.
TEST(PhysicsLineCast, DisabledRemovedAndNonFiniteReportNothing) {
    World world;
    const ColliderId walls = addMaze(world, {"#"});
    const ColliderId box = world.addBox({2, 0}, {0.5f, 0.5f}, solid("Box"));
    world.setEnabled(box, false);
    world.setEnabled(walls, false);
    EXPECT_FALSE(world.isEnabled(box));
    EXPECT_FALSE(world.lineCast({-2, 0}, {3, 0}).has_value());
    world.setEnabled(box, true);
    EXPECT_EQ(world.lineCast({-2, 0}, {3, 0})->id, box);
    world.setEnabled(walls, true);
    // The wall's left edge at -0.5 comes before the box's at 1.5, so enabling the wall again puts
    // it back in front.
    EXPECT_EQ(world.lineCast({-2, 0}, {3, 0})->id, walls);

    world.remove(walls);
    world.remove(box);
    // Calls on an id that is gone or was never given out must change nothing, and queries on one
    // return a default centre or a null info.
    world.remove(box);    // already gone
    world.remove(12345);  // never existed
    world.setCentre(12345, {1, 1});
    world.setEnabled(12345, true);
    EXPECT_FALSE(world.exists(box));
    EXPECT_EQ(world.centre(box), (Vec2{}));
    EXPECT_EQ(world.info(box), nullptr);
    EXPECT_FALSE(world.lineCast({-2, 0}, {3, 0}).has_value());

    World inf;
    // The origin is covered by both the grid and the box, so a cast from there that ignored its
    // non-finite argument would report a hit and fail the test.
    addMaze(inf, {"###", "###", "###"});
    inf.addBox({0, 0}, {0.5f, 0.5f}, trigger("Box"));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(inf.lineCast({nan, 0}, {1, 1}).has_value());
    EXPECT_FALSE(inf.lineCast({0, 0}, {big, 0}).has_value());
    // Both ends are finite, but the distance of 6e38 is beyond the largest float, about 3.4e38.
    EXPECT_FALSE(inf.lineCast({-3e38f, 0}, {3e38f, 0}).has_value());  // length overflows
    std::array<Hit, 4> out;
    EXPECT_EQ(inf.rayCastAll({0, 0}, {nan, 1}, 1, out), 0u);
    EXPECT_EQ(inf.rayCastAll({0, 0}, {1, 0}, nan, out), 0u);
    EXPECT_EQ(inf.rayCastAll({0, 0}, {1, 0}, -1, out), 0u);
}

TEST(PhysicsWorld, IdsIncreaseAndCentresFollowMoves) {
    World world;
    // The half width is negative on purpose: the cast further down finds the left edge at 5 - 0.3
    // = 4.7.
    const ColliderId a = world.addBox({1, 2}, {-0.3f, 0.3f}, trigger("A"));
    const ColliderId b = world.addCircle({3, 4}, -0.5f, trigger("B"));
    const ColliderId c = addMaze(world, {"#"});
    EXPECT_LT(0u, a);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    // Frees an id just before the next add, so an implementation that recycled ids would break the
    // comparison after it.
    world.remove(b);
    const ColliderId d = world.addBox({}, {1, 1}, trigger("D"));
    EXPECT_LT(c, d);  // ids are never reused
    // This box covers the origin, so leaving it in place would make the last cast of the test hit.
    world.remove(d);

    EXPECT_EQ(world.centre(a), (Vec2{1, 2}));
    world.setCentre(a, {5, 5});
    EXPECT_EQ(world.centre(a), (Vec2{5, 5}));
    // Negative sizes are taken by their size.
    EXPECT_NEAR(world.lineCast({0, 5}, {10, 5})->distance, 4.7f, kEps);

    // A grid's centre is its origin: moving it moves every tile.
    EXPECT_EQ(world.centre(c), (Vec2{-0.5f, -0.5f}));
    // The single tile now spans x from 9.5 to 10.5, so a cast from 8 meets it after 1.5 units, and
    // its former place around the origin must be empty.
    world.setCentre(c, {9.5f, -0.5f});
    EXPECT_EQ(world.lineCast({8, 0}, {12, 0})->id, c);
    EXPECT_NEAR(world.lineCast({8, 0}, {12, 0})->distance, 1.5f, kEps);
    EXPECT_FALSE(world.lineCast({-1, 0}, {1, 0}).has_value());
}

// The car's look-ahead: a cast from p + dir * 1.45 back to the car's centre p

// y=2   # . #
// y=1   . C #     the car stands on (1, 1); a flag lies on (0, 1)
// y=0   # # #
class LookAheadCast : public ::testing::Test {
  protected:
    // The walls are added first and have the lowest id, so they would win any tie with the car or
    // the flag.
    void SetUp() override {
        walls = addMaze(world, {"#.#", "..#", "###"});
        car = world.addBox(p, {0.3f, 0.3f}, solid("Car"));
        flag = world.addBox({0, 1}, {0.3f, 0.3f}, trigger("Flag"));
    }
    // Starting 1.45 units out puts the point 0.05 inside the far edge of the next cell, so a wall
    // there contains the start and is reported at distance 0 before anything nearer the car.
    std::optional<Hit> look(Vec2 dir) const { return world.lineCast(p + dir * 1.45f, p); }

    World world;
    const Vec2 p{1, 1};
    ColliderId walls = 0, car = 0, flag = 0;
};

TEST_F(LookAheadCast, WallInTheNextCellIsReportedFirst) {
    for (Vec2 dir : {Vec2{1, 0}, Vec2{0, -1}}) {
        const std::optional<Hit> hit = look(dir);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->id, walls);
        EXPECT_EQ(hit->distance, 0.0f);
    }
}

TEST_F(LookAheadCast, FreeNextCellReportsTheCarItself) {
    const std::optional<Hit> hit = look({0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, car);
    // The cast starts at y = 2.45 and meets the car's top at 1.3, which gives 1.15.
    EXPECT_NEAR(hit->distance, 1.15f, kEps);
    // A zero direction collapses to the car's centre.
    const std::optional<Hit> still = look({0, 0});
    ASSERT_TRUE(still);
    EXPECT_EQ(still->id, car);
    EXPECT_EQ(still->distance, 0.0f);
}

TEST_F(LookAheadCast, TriggerInTheNextCellIsReported) {
    const std::optional<Hit> hit = look({-1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, flag);
    EXPECT_STREQ(hit->tag, "Flag");
    // From x = -0.45 to the flag's left edge at -0.3 is 0.15. Unlike a wall, the flag does not
    // fill its cell, so the start lies outside it.
    EXPECT_NEAR(hit->distance, 0.15f, kEps);
    // A rock that fills its whole cell contains the cast's start.
    world.remove(flag);
    const ColliderId rock = world.addBox({0, 1}, {0.5f, 0.5f}, trigger("Rock"));
    EXPECT_EQ(look({-1, 0})->id, rock);
    EXPECT_EQ(look({-1, 0})->distance, 0.0f);
}

// A pursuer's probe: every collider on a 0.01-unit ray from a neighbouring cell's centre

// y=2   . . . .
// y=1   # R . .     the red car stands on (1, 1)
// y=0   . . . .
class NeighbourProbe : public ::testing::Test {
  protected:
    void SetUp() override {
        walls = addMaze(world, {"....", "#...", "...."});
        redCar = world.addBox(p, {0.45f, 0.45f}, trigger("RedCar"));
    }
    // The ray starts at the neighbour's centre and points away from the car, so the probing car,
    // which reaches only 0.45 from its own centre, is never met. Returns the number of hits and
    // leaves them in the shared array.
    std::size_t probe(Vec2 offset) { return world.rayCastAll(p + offset, offset, 0.01f, hits); }

    World world;
    const Vec2 p{1, 1};
    ColliderId walls = 0, redCar = 0;
    std::array<Hit, 8> hits;
};

TEST_F(NeighbourProbe, WallTileContainingTheStartIsReported) {
    ASSERT_EQ(probe({-1, 0}), 1u);
    EXPECT_EQ(hits[0].id, walls);
    EXPECT_EQ(hits[0].distance, 0.0f);
}

TEST_F(NeighbourProbe, BoxCentredOnTheNeighbourIsReported) {
    const ColliderId flag = world.addBox({1, 2}, {0.3f, 0.3f}, trigger("Flag"));
    ASSERT_EQ(probe({0, 1}), 1u);
    EXPECT_EQ(hits[0].id, flag);
    EXPECT_STREQ(hits[0].tag, "Flag");
}

TEST_F(NeighbourProbe, FreeNeighbourReportsNothingNotEvenTheProbingCar) {
    EXPECT_EQ(probe({1, 0}), 0u);
    EXPECT_EQ(probe({0, -1}), 0u);
    // Another red car one cell further on stays out of reach of the short ray.
    world.addBox({3, 1}, {0.49f, 0.49f}, trigger("RedCar"));
    // The second car's left edge is at 3 - 0.49 = 2.51, while the ray ends at 2.01.
    EXPECT_EQ(probe({1, 0}), 0u);
}

// The colliders are added out of distance order, so sorting by id alone would fail. The two tied
// boxes both start at x = 2.5, and "TiedB" comes first because it was added first, whatever its
// name suggests.
TEST(PhysicsRayCastAll, ReportsEveryHitByDistanceThenId) {
    World world;
    const ColliderId far = world.addCircle({6, 0}, 1, solid("Far"));
    const ColliderId walls = addMaze(world, {".......#"});
    const ColliderId tiedB = world.addBox({3, 0}, {0.5f, 0.5f}, trigger("TiedB"));
    const ColliderId tiedA = world.addBox({3, 0.4f}, {0.5f, 0.5f}, trigger("TiedA"));
    const ColliderId inside = world.addBox({0, 0}, {1, 1}, trigger("Inside"));
    world.addBox({3, 5}, {0.5f, 0.5f}, trigger("Aside"));

    std::array<Hit, 8> out;
    // The direction has length 10 yet the expected distances are in world units, so the direction
    // must be normalised and not scale the results.
    ASSERT_EQ(world.rayCastAll({0, 0}, {10, 0}, 20, out), 5u);
    const ColliderId order[] = {inside, tiedB, tiedA, far, walls};
    const float distance[] = {0, 2.5f, 2.5f, 5, 6.5f};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(out[k].id, order[k]) << k;
        EXPECT_NEAR(out[k].distance, distance[k], kEps) << k;
        EXPECT_NEAR(out[k].point.x, distance[k], kEps) << k;
    }

    // A short buffer keeps the nearest hits and still counts them all.
    std::array<Hit, 2> few;
    // The return value is the total number of hits and can exceed the buffer's size, so a caller
    // must not use it as the count of entries written.
    ASSERT_EQ(world.rayCastAll({0, 0}, {1, 0}, 20, few), 5u);
    EXPECT_EQ(few[0].id, inside);
    EXPECT_EQ(few[1].id, tiedB);
    EXPECT_EQ(world.rayCastAll({0, 0}, {1, 0}, 20, std::span<Hit>{}), 5u);

    // The distance bounds the ray; a zero direction is a point query.
    EXPECT_EQ(world.rayCastAll({0, 0}, {1, 0}, 2.5f, out), 3u);
    // The range is inclusive: 2.5 reaches both tied boxes, while 2.49 leaves only the one
    // containing the start.
    EXPECT_EQ(world.rayCastAll({0, 0}, {1, 0}, 2.49f, out), 1u);
    // The distance of 5 must not widen a point query: only the two boxes containing (3, 0) are
    // reported, though "Inside" ends just 2 units away.
    ASSERT_EQ(world.rayCastAll({3, 0}, {0, 0}, 5, out), 2u);
    EXPECT_EQ(out[0].id, tiedB);
    EXPECT_EQ(out[1].id, tiedA);
}

// Trigger contacts

struct Contact {
    void* ownerA;
    ColliderId a;
    void* ownerB;
    ColliderId b;
    // Compares owners and ids alike, so whole vectors can be checked for content and order in one
    // expectation.
    bool operator==(const Contact&) const = default;
};

class Contacts : public ::testing::Test {
  protected:
    // Clears both lists first, so they hold the contacts of the latest update only and an empty
    // list means nothing changed.
    void update() {
        begins.clear();
        ends.clear();
        world.updateContacts(
            [&](void* oa, ColliderId a, void* ob, ColliderId b) {
                begins.push_back({oa, a, ob, b});
            },
            [&](void* oa, ColliderId a, void* ob, ColliderId b) {
                ends.push_back({oa, a, ob, b});
            });
    }

    World world;
    // Only the addresses of these matter: they stand for the owning objects and must come back in
    // the callbacks unchanged.
    int carOwner = 0, flagOwner = 0, rockOwner = 0;
    std::vector<Contact> begins, ends;
};

TEST_F(Contacts, BeginOncePerOverlapAndAgainAfterSeparating) {
    const ColliderId car = world.addBox({0, 0}, {0.25f, 0.25f}, {&carOwner, "Car", false});
    const ColliderId flag = world.addBox({1, 0}, {0.25f, 0.25f}, {&flagOwner, "Flag", true});
    update();
    EXPECT_TRUE(begins.empty());
    // The car's right edge and the flag's left edge are both exactly 0.75. Such values have no
    // rounding in binary, so the touch is a true tie.
    world.setCentre(car, {0.5f, 0});  // edges touch
    update();
    EXPECT_TRUE(begins.empty());

    world.setCentre(car, {0.6f, 0});
    update();
    ASSERT_EQ(begins, (std::vector<Contact>{{&carOwner, car, &flagOwner, flag}}));
    EXPECT_TRUE(ends.empty());

    // The pair stays overlapped at all three places, so the begin already delivered must not come
    // again.
    for (float x : {0.75f, 1.0f, 1.2f}) {
        world.setCentre(car, {x, 0});
        update();
        EXPECT_TRUE(begins.empty()) << x;
    }

    world.setCentre(car, {1.5f, 0});  // edges touch: no longer overlapping
    update();
    EXPECT_TRUE(begins.empty());
    EXPECT_EQ(ends, (std::vector<Contact>{{&carOwner, car, &flagOwner, flag}}));

    // The earlier end has cleared the pair, so overlapping once more counts as a new contact.
    world.setCentre(car, {1.25f, 0});
    update();
    EXPECT_EQ(begins.size(), 1u);
    EXPECT_EQ(world.overlappingPairs().size(), 1u);
}

// Describes two shapes and whether they should start a contact; for a circle only the x of its
// size is read.
struct TouchCase {
    const char* name;
    bool circleA;
    Vec2 centreA;
    Vec2 sizeA;  // half extents, or the radius in x
    bool circleB;
    Vec2 centreB;
    Vec2 sizeB;
    bool overlaps;
};

class TouchingIsNotOverlapping : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TouchingIsNotOverlapping, OnlyStrictOverlapBegins) {
    const TouchCase& c = GetParam();
    World world;
    auto add = [&](bool circle, Vec2 centre, Vec2 size) {
        return circle ? world.addCircle(centre, size.x, trigger("T"))
                      : world.addBox(centre, size, trigger("T"));
    };
    add(c.circleA, c.centreA, c.sizeA);
    add(c.circleB, c.centreB, c.sizeB);
    int begins = 0;
    // The end callback is left out, which the world has to accept.
    world.updateContacts([&](void*, ColliderId, void*, ColliderId) { ++begins; });
    EXPECT_EQ(begins, c.overlaps ? 1 : 0);
}

// The circle on a box corner is an exact tie: from the corner (0.5, 0.5) to (3.5, 4.5) the offset
// is (3, 4), a distance of 5, equal to the radius. The circle at (1.2, 1.2) with radius 0.9 has
// bounds that reach into the box, but the corner is about 0.99 away, so comparing bounds alone
// would wrongly report it. A box without height overlaps nothing, even when it lies within
// another.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchingIsNotOverlapping,
    ::testing::Values(
        TouchCase{
            "BoxesSharingAnEdge", false, {0, 0}, {0.5f, 0.5f}, false, {1, 0}, {0.5f, 0.5f}, false},
        TouchCase{
            "BoxesSharingACorner", false, {0, 0}, {0.5f, 0.5f}, false, {1, 1}, {0.5f, 0.5f}, false},
        TouchCase{"BoxesOverlapping",
                  false,
                  {0, 0},
                  {0.5f, 0.5f},
                  false,
                  {0.99f, 0.99f},
                  {0.5f, 0.5f},
                  true},
        TouchCase{"CirclesTouching", true, {0, 0}, {0.5f, 0}, true, {0, 1}, {0.5f, 0}, false},
        TouchCase{
            "CirclesOverlapping", true, {0, 0}, {0.5f, 0}, true, {0.6f, 0.6f}, {0.5f, 0}, true},
        TouchCase{
            "CircleOnABoxFace", false, {0, 0}, {0.5f, 0.5f}, true, {1.5f, 0.3f}, {1, 0}, false},
        TouchCase{
            "CircleIntoABoxFace", false, {0, 0}, {0.5f, 0.5f}, true, {1.49f, 0.3f}, {1, 0}, true},
        TouchCase{
            "CircleOnABoxCorner", false, {0, 0}, {0.5f, 0.5f}, true, {3.5f, 4.5f}, {5, 0}, false},
        TouchCase{"CircleNearABoxCornerInsideItsBounds",
                  false,
                  {0, 0},
                  {0.5f, 0.5f},
                  true,
                  {1.2f, 1.2f},
                  {0.9f, 0},
                  false},
        TouchCase{"CircleInsideABox", true, {0, 0}, {0.1f, 0}, false, {0, 0}, {2, 2}, true},
        TouchCase{"FlatBoxHasNoInside", false, {0, 0}, {0.5f, 0}, false, {0, 0}, {1, 1}, false}),
    [](const ::testing::TestParamInfo<TouchCase>& info) { return info.param.name; });

// The flag starts on top of a wall tile and the two solid shapes share a centre, so both
// exclusions are tried by the first update.
TEST_F(Contacts, OnlyEnabledBoxesAndCirclesWithATriggerTakePart) {
    addMaze(world, {"#"});
    const ColliderId onWall = world.addBox({0, 0}, {0.3f, 0.3f}, {&flagOwner, "Flag", true});
    const ColliderId solidA = world.addBox({5, 0}, {0.5f, 0.5f}, {&carOwner, "A", false});
    const ColliderId solidB = world.addCircle({5, 0}, 0.5f, {&rockOwner, "B", false});
    update();
    EXPECT_TRUE(begins.empty());  // grid cells and solid-only pairs never touch off contacts

    // With one solid disabled, the flag moved to 5.2 may only meet the other, although it overlaps
    // both.
    world.setEnabled(solidA, false);
    world.setCentre(onWall, {5.2f, 0});
    update();
    ASSERT_EQ(begins, (std::vector<Contact>{{&flagOwner, onWall, &rockOwner, solidB}}));

    world.setEnabled(solidA, true);
    world.setEnabled(solidB, false);
    update();
    EXPECT_EQ(begins, (std::vector<Contact>{{&flagOwner, onWall, &carOwner, solidA}}));
    // Disabling reports an end for a running contact, with both owners, whereas removing a
    // collider reports none.
    EXPECT_EQ(ends, (std::vector<Contact>{{&flagOwner, onWall, &rockOwner, solidB}}));
}

TEST_F(Contacts, RemovedCollidersGiveNoContact) {
    const ColliderId car = world.addBox({0, 0}, {0.3f, 0.3f}, {&carOwner, "Car", true});
    const ColliderId rock = world.addBox({0, 0}, {0.3f, 0.3f}, {&rockOwner, "Rock", true});
    // Removed before any update has seen the overlap, so the pair must never begin.
    world.remove(rock);
    update();
    EXPECT_TRUE(begins.empty());

    const ColliderId flag = world.addBox({0, 0}, {0.3f, 0.3f}, {&flagOwner, "Flag", true});
    update();
    ASSERT_EQ(begins.size(), 1u);
    world.remove(flag);
    update();
    EXPECT_TRUE(begins.empty());
    EXPECT_TRUE(ends.empty());  // its owner may be gone: a removed collider ends silently
    (void)car;
}

TEST_F(Contacts, DeliveredInIdOrderAndSafeAgainstRemovalInCallbacks) {
    int owners[4] = {};
    ColliderId ids[4];
    // Centres 0.1 apart with radius 0.5 make every circle overlap every other, giving six pairs.
    for (int k = 0; k < 4; ++k)
        ids[k] = world.addCircle({0.1f * static_cast<float>(k), 0}, 0.5f, {&owners[k], "T", true});

    std::vector<std::pair<ColliderId, ColliderId>> seen;
    ColliderId added = 0;
    world.updateContacts([&](void* oa, ColliderId a, void* ob, ColliderId b) {
        seen.emplace_back(a, b);
        // Turning an id into an index relies on the four ids being consecutive.
        EXPECT_EQ(oa, &owners[a - ids[0]]);
        EXPECT_EQ(ob, &owners[b - ids[0]]);
        // The handler of the first pair removes the third collider and adds a new one; a nested
        // update must neither deliver nor disturb the pairs being delivered.
        if (a == ids[0] && b == ids[1]) {
            world.remove(ids[2]);
            added = world.addCircle({0, 0}, 0.5f, {&rockOwner, "New", true});
            // Called from within a delivery, so it must return without invoking its callback, even
            // though a new overlapping collider has just been added.
            world.updateContacts([&](void*, ColliderId, void*, ColliderId) { ADD_FAILURE(); });
        }
    });
    // Of the six pairs, the three with the removed third circle drop out, and the rest keep their
    // order by lower id, then higher id.
    const std::vector<std::pair<ColliderId, ColliderId>> expected = {
        {ids[0], ids[1]}, {ids[0], ids[3]}, {ids[1], ids[3]}};
    EXPECT_EQ(seen, expected);

    // The added collider begins at the next update; skipped pairs are forgotten and the kept
    // ones do not begin again.
    update();
    EXPECT_EQ(begins, (std::vector<Contact>{{&owners[0], ids[0], &rockOwner, added},
                                            {&owners[1], ids[1], &rockOwner, added},
                                            {&owners[3], ids[3], &rockOwner, added}}));
    // The removed circle's pairs leave no end behind, as none of them was ever delivered.
    EXPECT_TRUE(ends.empty());
}

TEST_F(Contacts, DisabledDuringDeliveryBeginsOnceBackIfStillOverlapping) {
    const ColliderId car = world.addBox({0, 0}, {0.3f, 0.3f}, {&carOwner, "Car", true});
    const ColliderId flag = world.addBox({0, 0}, {0.3f, 0.3f}, {&flagOwner, "Flag", true});
    const ColliderId rock = world.addBox({0, 0}, {0.3f, 0.3f}, {&rockOwner, "Rock", true});
    int delivered = 0;
    world.updateContacts([&](void*, ColliderId, void*, ColliderId) {
        ++delivered;
        // Runs during the first pair, car and flag, so the two pairs with the rock are still
        // waiting when it is switched off.
        world.setEnabled(rock, false);
    });
    EXPECT_EQ(delivered, 1);  // car-flag only; the pairs with the rock are skipped
    world.setEnabled(rock, true);
    update();
    // Skipped pairs must not be remembered as begun, or enabling the rock would bring no contact
    // at all. The car and flag were delivered before and stay silent.
    EXPECT_EQ(begins, (std::vector<Contact>{{&carOwner, car, &rockOwner, rock},
                                            {&flagOwner, flag, &rockOwner, rock}}));
    EXPECT_TRUE(ends.empty());
}

}  // namespace
