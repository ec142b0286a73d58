// The route planner on small mazes: which way it turns, what it keeps away from, when it
// lays smoke.
#include "autopilot/route_planner.h"

#include <gtest/gtest.h>

#include "autopilot/maze_grid.h"

using namespace flagrunner::autopilot;
using flagrunner::FlagEffect;

namespace {

// Each test describes one moment as a Situation (car, fuel, flags, rocks, hunters), passes it with
// a MazeGrid to RoutePlanner::decide and checks the Decision that comes back. The helpers supply
// the common part, a cross-shaped maze with the car entering its centre, and each test adds what
// should sway the choice. These numbers are compared with Decision::direction, where -1 stands for
// no turn. Tests that read hunterTime do so after decide on the same planner.
constexpr int kRight = 0, kLeft = 1, kUp = 2, kDown = 3;

// A crossing: the car decides at (0, 0); the arms reach 4 cells, 6 down.
const std::vector<const char*> kCross = {
    "####.####",  // y = 4
    "####.####",  //
    "####.####",  //
    "####.####",  //
    ".........",  // y = 0
    "####.####",  //
    "####.####",  //
    "####.####",  //
    "####.####",  // y = -4
    "####.####",  //
    "####.####",  // y = -6
};

// The pair (-4, 4) is the world cell of the first character of the first row. Columns run right
// and rows run down from there, so column 4 of row 4 is the crossing at (0, 0) and row 10 is y =
// -6.
MazeGrid cross() {
    MazeGrid g;
    g.readAscii(-4, 4, kCross);
    return g;
}

// With the default argument the car stands at (0, -0.5), drives up and decides for the cell (0,
// 0), so "behind" means the lower arm.
Situation atCentre(Vec2 comingFrom = {0, -1}) {
    Situation s;
    s.carDestination = {0, 0};
    s.carPosition = comingFrom * 0.5f;  // half a cell away, on its way in
    // The direction is the reverse of where the car came from: from (0, -1) gives (0, 1).
    s.carDirection = comingFrom == Vec2{} ? Vec2{} : -comingFrom;
    s.fuel = 200;
    return s;
}

// The cell p is where the hunter is and next is where it is heading. Other fields keep their
// defaults, so a test that needs a parked or delayed hunter sets that afterwards.
Hunter hunterAt(Vec2 p, Vec2 next, float pace = 1) {
    Hunter h;
    h.position = p;
    h.next = next;
    h.pace = pace;
    return h;
}

// In the last case the special flag is 4 cells away and the plain one 2, so its bonus must
// outweigh two extra cells.
TEST(RoutePlanner, HeadsForTheNearestFlagAndFavoursTheSpecialOne) {
    struct Case {
        const char* what;
        std::vector<FlagSpot> flags;
        int expected;
    };
    const Case cases[] = {
        {"one flag to the right", {{{3, 0}, FlagEffect::None}}, kRight},
        {"the nearer of two", {{{4, 0}, FlagEffect::None}, {{0, 2}, FlagEffect::None}}, kUp},
        {"behind the car counts too", {{{0, -3}, FlagEffect::None}}, kDown},
        {"the special flag beats a slightly nearer one",
         {{{-2, 0}, FlagEffect::None}, {{0, 4}, FlagEffect::DoublesScores}},
         kUp},
    };
    const MazeGrid g = cross();
    // One planner serves all the cases, so a decision must not depend on what the previous call
    // left in it.
    RoutePlanner planner;
    for (const Case& c : cases) {
        Situation s = atCentre();
        for (const FlagSpot& f : c.flags) s.flags.push(f);
        const Decision d = planner.decide(g, s);
        EXPECT_EQ(d.direction, c.expected) << c.what;
        EXPECT_TRUE(d.towardFlag) << c.what;
        EXPECT_FALSE(d.smoke) << c.what;
    }
}

TEST(RoutePlanner, ARockIsAWallAndAFlagBehindItIsOutOfReach) {
    const MazeGrid g = cross();
    RoutePlanner planner;
    Situation s = atCentre();
    s.flags.push({{3, 0}, FlagEffect::None});
    s.flags.push({{0, 4}, FlagEffect::None});
    // The rock shuts the first cell of the right arm. Without it the flag at 3 cells would beat
    // the one at 4.
    s.rocks.push({1, 0});
    EXPECT_EQ(planner.decide(g, s).direction, kUp) << "the way right is shut by the rock";
}

TEST(RoutePlanner, KeepsAwayFromAHunterComingHeadOn) {
    const MazeGrid g = cross();
    RoutePlanner planner;
    // The flag is right, but a hunter drives down the right arm toward the crossing.
    Situation s = atCentre();
    // Both flags are 4 cells away, so distance cannot settle the choice and only the hunter can.
    s.flags.push({{4, 0}, FlagEffect::None});
    s.flags.push({{0, 4}, FlagEffect::None});
    s.hunters.push(hunterAt({3, 0}, {2, 0}));
    const Decision d = planner.decide(g, s);
    EXPECT_EQ(d.direction, kUp) << "the other flag, away from the hunter";
    // The hunter is 2 cells from (1, 0) and 6 from (-3, 0), so it must reach the first sooner.
    EXPECT_LT(planner.hunterTime(g.cellAt(1, 0)), planner.hunterTime(g.cellAt(-3, 0)));

    // With the only flag past the hunter, the car keeps to a side with room instead.
    Situation only = atCentre();
    only.flags.push({{4, 0}, FlagEffect::None});
    only.hunters.push(hunterAt({3, 0}, {2, 0}));
    const Decision away = planner.decide(g, only);
    EXPECT_FALSE(away.towardFlag);
    EXPECT_NE(away.direction, kRight);
}

TEST(RoutePlanner, ParkedHuntersBlockTheirCellButChaseNobody) {
    const MazeGrid g = cross();
    RoutePlanner planner;
    Situation s = atCentre();
    s.flags.push({{4, 0}, FlagEffect::None});
    Hunter parked = hunterAt({2, 0}, {2, 0});
    parked.parked = true;
    s.hunters.push(parked);
    s.flags.push({{-4, 0}, FlagEffect::None});
    EXPECT_EQ(planner.decide(g, s).direction, kLeft) << "the right arm is closed by the parked car";
    // The cell is only 5 steps from the parked car, so a time above 1000 cannot be a driving time
    // in this maze.
    EXPECT_GT(planner.hunterTime(g.cellAt(0, 3)), 1000) << "a parked car reaches nothing";
}

TEST(RoutePlanner, LaysSmokeOnlyForAHunterCloseBehindWhileFuelLasts) {
    const MazeGrid g = cross();
    RoutePlanner planner;
    struct Case {
        const char* what;
        Vec2 hunter, next;
        float fuel;
        bool armed, delayed;
        bool smoke;
    };
    // The car comes up from below (its back is down); the flag is at the end of the right arm.
    const Case cases[] = {
        {"close behind", {0, -3}, {0, -2}, 200, false, false, true},
        {"far behind", {0, -6}, {0, -5}, 200, false, false, false},
        {"ahead, not behind", {0, 3}, {0, 2}, 200, false, false, false},
        {"no fuel for it", {0, -3}, {0, -2}, 12, false, false, false},
        {"smoke already armed", {0, -3}, {0, -2}, 200, true, false, false},
        {"a stunned hunter", {0, -3}, {0, -2}, 200, false, true, false},
    };
    // Each later row changes one thing from the first, which does lay smoke: the hunter's place,
    // the fuel, the armed flag or the delay.
    for (const Case& c : cases) {
        Situation s = atCentre({0, -1});
        s.flags.push({{4, 0}, FlagEffect::None});
        s.fuel = c.fuel;
        s.smokeArmed = c.armed;
        Hunter h = hunterAt(c.hunter, c.next);
        if (c.delayed) h.delayCells = 5;
        s.hunters.push(h);
        EXPECT_EQ(planner.decide(g, s).smoke, c.smoke) << c.what;
    }
}

TEST(RoutePlanner, WithNoFlagInReachItKeepsGoingUnlessTheOtherWayIsFarRoomier) {
    struct Case {
        const char* row;  // world y = 0, from x = -20; the car decides at (0, 0) going right
        int expected;
    };
    // The second and third rows both have 7 more cells behind than ahead, yet only the third turns
    // back. The difference alone does not decide: 20 against 13 keeps going, 16 against 9 does
    // not.
    const Case cases[] = {
        {"#########..........@.........#########", kRight},  // 10 cells behind, 9 ahead
        {"..................................####", kRight},  // 20 behind, 13 ahead
        {"####................@.........########", kLeft},   // 16 behind, 9 ahead
    };
    for (const Case& c : cases) {
        MazeGrid g;
        std::string row = c.row;
        // A row without '@' gives -1 here, and the car is then taken to be at column 20.
        const int car = static_cast<int>(row.find('@'));
        if (car >= 0) row[static_cast<std::size_t>(car)] = '.';
        // Starting the row at -car puts the '@' column at x = 0: in the first row it is column 19,
        // so the row begins at x = -19.
        g.readAscii(car >= 0 ? -car : -20, 0, {row.c_str()});
        Situation s = atCentre({-1, 0});
        s.flags.push({{0, 40}, FlagEffect::None});  // off the maze: out of reach
        RoutePlanner planner;
        const Decision d = planner.decide(g, s);
        EXPECT_FALSE(d.towardFlag) << c.row;
        EXPECT_EQ(d.direction, c.expected) << c.row;
    }
}

TEST(RoutePlanner, RecklessItGoesForTheFlagPastTheHunter) {
    const MazeGrid g = cross();
    RoutePlanner planner;
    Situation s = atCentre();
    s.flags.push({{4, 0}, FlagEffect::None});
    s.hunters.push(hunterAt({3, 0}, {2, 0}));
    EXPECT_FALSE(planner.decide(g, s).towardFlag);
    // Only this field changes between the two calls, so the new answer comes from it alone.
    s.reckless = true;
    const Decision d = planner.decide(g, s);
    EXPECT_TRUE(d.towardFlag);
    EXPECT_EQ(d.direction, kRight);

    s.rocks.push({1, 0});  // a flag behind a rock stays out of reach, reckless or not
    EXPECT_NE(planner.decide(g, s).direction, kRight);
}

TEST(RoutePlanner, OffTheMapOrBoxedInGivesNoTurnAndNoFault) {
    const MazeGrid g = cross();
    RoutePlanner planner;
    Situation off = atCentre();
    off.carDestination = {40, 40};
    EXPECT_EQ(planner.decide(g, off).direction, -1);

    MazeGrid box;
    // One row with a single open cell at (1, 0): the car stands on the map but has nowhere to go.
    box.readAscii(0, 0, {"#.#"});
    Situation s;
    s.carDestination = {1, 0};
    s.carPosition = {1, 0};
    EXPECT_EQ(planner.decide(box, s).direction, -1) << "no open neighbour";
}

}  // namespace
