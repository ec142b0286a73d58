// The player's car: cell-by-cell travel, requested turns, the way out of walls, and its sprite.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using engine::Vec2;
using engine::Vec3;
using flagrunner::testing::GameHarness;

namespace {

// A small maze around the start (0, -22): the picture's top-left character is world (-4, -12).
//   x: -4 -3 -2 -1  0  1  2  3  4
const std::vector<std::string> kCross = {
    "#########",  // y -12
    "#.......#",  // y -13  a corridor across the top
    "#.##.##.#",  // y -14
    "#.##.##.#",  // y -15
    "#.......#",  // y -16  a crossing row
    "#.##.##.#",  // y -17
    "#.##.##.#",  // y -18
    "#.......#",  // y -19
    "####.####",  // y -20
    "####.####",  // y -21
    "####.####",  // y -22  the car's start
    "####.####",  // y -23
    ".........",  // y -24  the red cars' row
};

class CarMovement : public ::testing::Test {
  protected:
    CarMovement() {
        g.useAsciiLevel("Levels/Level-p1", -4, -12, kCross);
        g.physicsSteps(2);  // lay out, then the car's first frame
        // Keep the red cars home: this test is about the player's car alone.
        for (engine::GameObject* red : g.world().findAllWithTag("RedCar")) g.world().destroy(red);
    }
    Vec2 carAt() { return g.find("Car")->position().xy(); }
    // Steps until the car stands exactly on a cell centre again; returns the steps taken.
    int stepsToNextCentre() {
        int n = 0;
        do {
            g.physicsSteps(1);
            ++n;
        } while (!onCentre() && n < 100);
        return n;
    }
    bool onCentre() {
        Vec2 p = carAt();
        return p.x == std::round(p.x) && p.y == std::round(p.y);
    }
    GameHarness g{1};
};

TEST_F(CarMovement, SetsOffUpwardByItselfTakingElevenStepsACellAndLandingExactly) {
    EXPECT_EQ(carAt(), (Vec2{0, -22}));
    g.physicsSteps(1);  // the arrival step at the start decides: up
    EXPECT_EQ(g.car()->destination(), (Vec2{0, -21}));
    for (int cell = 1; cell <= 3; ++cell) {
        EXPECT_EQ(stepsToNextCentre(), 10) << "ten steps of 0.1";
        EXPECT_EQ(carAt(), (Vec2{0, -22.0f + cell})) << "exactly on the cell";
        g.physicsSteps(1);  // the arrival step does not move
        EXPECT_EQ(carAt(), (Vec2{0, -22.0f + cell}));
    }
}

TEST_F(CarMovement, HeldTurnIsTakenAtTheFirstCellCentreWhereItIsFree) {
    g.physicsSteps(
        2);  // under way upward (held from the start, a blocked right would keep it home)
    g.ui().RightButtonDown();
    // Up the start corridor (right is wall there), then right along y = -19.
    g.until([&] { return carAt().x > 0.5f; }, 2000);
    EXPECT_EQ(g.car()->destination().y, -19);
    EXPECT_EQ(g.car()->faceTo, "Right");
}

TEST_F(CarMovement, ShortTapIsRememberedOnlyUntilTheNextCentre) {
    g.physicsSteps(3);  // on the way from -22 to -21
    g.ui().RightButtonDown();
    g.physicsSteps(1);
    g.ui().RightButtonUp();
    g.until([&] { return carAt().y >= -19; }, 500);
    g.physicsSteps(40);
    EXPECT_EQ(carAt().x, 0) << "the tap was dropped at -21, where right is wall";
}

TEST_F(CarMovement, ReversalWaitsForTheNextCentre) {
    g.physicsSteps(4);  // 0.3 on the way to -21
    g.ui().DownButtonDown();
    g.physicsSteps(1);
    EXPECT_GT(carAt().y, -21.75f) << "still going up";
    EXPECT_EQ(stepsToNextCentre(), 6);
    EXPECT_EQ(carAt(), (Vec2{0, -21}));
    g.physicsSteps(2);
    EXPECT_LT(carAt().y, -21) << "then down";
}

TEST_F(CarMovement, StandsStillWhileOnlyABlockedDirectionIsRequested) {
    g.ui().RightButtonDown();  // before the first trip: right is wall, and there is no way yet
    g.physicsSteps(30);
    EXPECT_EQ(carAt(), (Vec2{0, -22}));
    g.ui().RightButtonUp();
    g.ui().UpButtonDown();
    g.physicsSteps(3);
    EXPECT_GT(carAt().y, -22);
}

TEST_F(CarMovement, PressOrderDecidesWhenSeveralAreHeld) {
    g.ui().UpButtonDown();
    g.ui().LeftButtonDown();
    g.ui().RightButtonDown();
    g.physicsSteps(1);
    EXPECT_EQ(g.car()->_nextDir, (Vec2{0, 1})) << "up beats left and right";
    g.ui().DownButtonDown();
    g.physicsSteps(1);
    EXPECT_EQ(g.car()->_nextDir, (Vec2{0, -1})) << "down beats up";
}

struct WallCase {
    const char* name;
    std::vector<std::string> map;  // top-left is world (-1, -20); the car comes up x = 0
    Vec2 expected;
};

class CarAtAWall : public ::testing::TestWithParam<WallCase> {};

TEST_P(CarAtAWall, TurnsClockwiseElseCounterClockwiseElseBackAndClearsThePad) {
    GameHarness g(1);
    std::vector<std::string> map = GetParam().map;
    for (const char* row : {"#.#", "#.#", "#.#", "..."})
        map.push_back(row);  // y -22 .. -24 (starts)
    g.useAsciiLevel("Levels/Level-p1", -1, -20, map);
    g.physicsSteps(2);
    for (engine::GameObject* red : g.world().findAllWithTag("RedCar")) g.world().destroy(red);
    g.ui().UpButtonDown();  // held all the way: the wall clears it
    ASSERT_TRUE(g.until([&] { return g.car()->destination() == Vec2{0, -21}; }, 200));
    ASSERT_TRUE(g.until([&] { return g.car()->destination() != Vec2{0, -21}; }, 200));
    // The car stands at (0, -21) facing up with the wall above.
    EXPECT_EQ(g.car()->destination(), (Vec2{0, -21}) + GetParam().expected) << GetParam().name;
    EXPECT_FALSE(g.ui().isPressUp) << "a wall turn clears every direction flag";
}

INSTANTIATE_TEST_SUITE_P(
    Walls, CarAtAWall,
    ::testing::Values(WallCase{"both sides free: clockwise", {"###", "..."}, {1, 0}},
                      WallCase{"only left free", {"###", "..#"}, {-1, 0}},
                      WallCase{"dead end: back", {"###", "#.#"}, {0, -1}}),
    [](const auto& info) {
        return std::string(info.param.name).substr(0, 4) == "both"   ? "BothFree"
               : std::string(info.param.name).substr(0, 4) == "only" ? "OnlyLeft"
                                                                     : "DeadEnd";
    });

TEST_F(CarMovement, RedCarsRocksSmokeAndFlagsDoNotBlockTheWay) {
    for (const char* templ : {"Prefabs/RedCar", "Prefabs/Rock", "Prefabs/Fart", "Prefabs/Flag"}) {
        engine::GameObject* thing = g.world().instantiate(templ, {0, -21, 0});
        ASSERT_NE(thing, nullptr) << templ;
        EXPECT_TRUE(g.car()->Valid({0, 1})) << templ;
        g.world().destroy(thing);
    }
    EXPECT_FALSE(g.car()->Valid({1, 0})) << "a wall blocks";
    EXPECT_TRUE(g.car()->Valid({0, 0})) << "standing still is always allowed";
}

TEST_F(CarMovement, StopsWhileNotInPlayAndFinishesTheSameTrip) {
    g.physicsSteps(5);
    const Vec2 held = carAt();
    g.settings().isGameStart = false;
    g.physicsSteps(20);
    EXPECT_EQ(carAt(), held);
    g.settings().isGameStart = true;
    EXPECT_EQ(stepsToNextCentre(), 6);
    EXPECT_EQ(carAt(), (Vec2{0, -21}));
}

TEST_F(CarMovement, TurnFramesAndFinalAnglesFollowTheFacing) {
    Move& car = *g.car();
    auto* renderer = g.find("Car")->getComponent<engine::SpriteRenderer>();
    struct Case {
        const char* from;
        Vec2 dir;
        std::vector<const engine::Sprite*> frames;
        float angle;
    };
    const Case cases[] = {
        {"Up", {1, 0}, {car.right1, car.right2}, 270},
        {"Up", {-1, 0}, {car.left1, car.left2}, 90},
        {"Up", {0, -1}, {car.right1, car.right2, car.right3, car.right4, car.right5}, 180},
        {"Left", {1, 0}, {car.right1, car.right2, car.right3, car.right4, car.right5}, 270},
        {"Down", {1, 0}, {car.left1, car.left2}, 270},
    };
    g.settings().isGameStart = false;  // hold the car still while its sprite turns
    for (const Case& c : cases) {
        car.faceTo = c.from;
        car.turnAnim(c.dir);
        const float frameTime = c.frames.size() == 2 ? 0.1f : 0.05f;
        for (const engine::Sprite* expected : c.frames) {
            EXPECT_EQ(renderer->sprite, expected) << c.from;
            g.seconds(frameTime);
        }
        g.frames(1);
        EXPECT_EQ(renderer->sprite, car.original);
        EXPECT_FLOAT_EQ(g.find("Car")->rotation(), c.angle) << c.from;
    }
    car.faceTo = "Up";
    g.find("Car")->setRotation(0);
    car.turnAnim({0, 1});  // same facing: no turn
    EXPECT_EQ(renderer->sprite, car.original);
    EXPECT_EQ(car.faceTo, "Up");
}

TEST(CarRelease, RedCarsAreReleasedTwoAndAHalfSecondsAfterTheCarsFirstFrame) {
    GameHarness g(1);
    g.frames(2);  // lay out; the car's first frame
    EXPECT_FALSE(g.settings().isRedCarMove);
    g.seconds(2.45f);
    EXPECT_FALSE(g.settings().isRedCarMove);
    g.seconds(0.1f);
    EXPECT_TRUE(g.settings().isRedCarMove);
}

}  // namespace
