// Red cars: speeds by round and name, the hold at round start, decisions with their log lines,
// the pursuit rule, dead ends, turning, and the challenging stage's fuel hold.
#include "enemies/red_car.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/render/sprite_renderer.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using engine::Vec2;
using engine::Vec3;
using flagrunner::testing::GameHarness;

namespace {

// An open grid of corridors around the start: every second row and column is free.
std::vector<std::string> grid() {
    // Even rows are open from end to end, and odd rows are open only in even columns, so every
    // crossing lies on an even row and column. The start cell (0, -24) is row 20, column 10, which
    // is such a crossing.
    std::vector<std::string> rows;
    for (int r = 0; r < 21; ++r)
        rows.push_back(r % 2 == 0 ? std::string(21, '.') : ".#.#.#.#.#.#.#.#.#.#.");
    return rows;  // top-left is world (-10, -4): rows y = -4 .. -24, columns x = -10 .. 10
}

RedCar& redCar(GameHarness& g, const std::string& name) {
    return *g.find(name)->getComponent<RedCar>();
}

// A seed whose first draw lies on the wanted side of 0.5.
int seedWithFirstValue(bool above) {
    // The search has no upper limit and ends at the first seed that fits. A draw of exactly 0.5
    // counts as not above.
    for (int seed = 1;; ++seed) {
        engine::Random r(seed);
        if ((r.value() > 0.5f) == above) return seed;
    }
}

TEST(RedCarSpeed, FollowsRoundAndName) {
    // The expected speed is a base for the round times a factor for the name. The base grows by
    // 0.0025 a round, from 0.0975 in round 1 through 0.11 in round 6 to 0.12 in round 10, and
    // stays there. The factors run from 1 for RedCar1 over 0.9, 0.85 and 0.8 to 0.75 for RedCar5,
    // while the smart value falls by 0.05 per car.
    struct Case {
        int round;
        const char* name;
        float speed;
        float smart;
    } cases[] = {{1, "RedCar1", 0.0975f, 1},
                 {6, "RedCar3", 0.11f * 0.85f, 0.9f},
                 {9, "RedCar5", 0.1175f * 0.75f, 0.8f},
                 {13, "RedCar1", 0.12f, 1},
                 {10, "RedCar2", 0.12f * 0.9f, 0.95f},
                 {10, "RedCar4", 0.12f * 0.8f, 0.85f}};
    for (const Case& c : cases) {
        GameHarness g(c.round);
        g.frames(2);
        RedCar& car = redCar(g, c.name);
        EXPECT_FLOAT_EQ(car.speed, c.speed) << c.round << " " << c.name;
        EXPECT_FLOAT_EQ(car.smartValue, c.smart) << c.name;
    }
    EXPECT_FLOAT_EQ(RedCar::baseSpeed(1), 0.0975f);
    EXPECT_FLOAT_EQ(RedCar::baseSpeed(9), 0.1175f);
    // Without the ceiling, round 40 would give 0.195.
    EXPECT_FLOAT_EQ(RedCar::baseSpeed(40), 0.12f);
}

TEST(RedCarHold, NoDecisionUntilReleasedThenOnePerCellCentre) {
    GameHarness g(1);
    g.useAsciiLevel("Levels/Level-p1", -10, -4, grid());
    g.frames(2);
    // Together with the 0.2 seconds further down, this brackets the release: nothing may be
    // decided up to here, and the first decision must follow within the next few frames.
    g.seconds(2.4f);
    EXPECT_EQ(
        std::count_if(g.log().begin(), g.log().end(),
                      [](const std::string& l) { return l.rfind("selectDirection:", 0) == 0; }),
        0);
    EXPECT_EQ(g.find("RedCar1")->position(), (Vec3{0, -24, 0}));
    g.seconds(0.2f);
    // A decision writes two lines, and the line after the first decision is read below.
    ASSERT_GE(g.log().size(), 2u);
    auto first = std::find_if(g.log().begin(), g.log().end(), [](const std::string& l) {
        return l.rfind("selectDirection:", 0) == 0;
    });
    ASSERT_NE(first, g.log().end());
    EXPECT_EQ(*(first + 1), "laststep:") << "nothing after the colon before the first decision";
    // About one decision per cell: a cell takes 11 frames at round 1's 0.0975 a frame.
    g.world().log().clearCaptured();
    // One unit at 0.0975 a frame takes 10.26 frames, so the car arrives in the eleventh, and 110
    // frames make ten cells.
    g.frames(110);
    const auto decisions = std::count_if(g.log().begin(), g.log().end(), [](const std::string& l) {
        return l.rfind("selectDirection:", 0) == 0;
    });
    EXPECT_EQ(decisions, 10);
    // The count is for the whole line, so a line such as "laststep:up" is not included and only an
    // empty last step would be counted.
    EXPECT_EQ(g.count("laststep:"), 0) << "after the first, every decision has a last step";
}

TEST(RedCarPursuit, PrefersTheAxisTheDrawPicks) {
    GameHarness g(1);
    g.useAsciiLevel("Levels/Level-p1", -10, -4, grid());
    g.frames(2);
    RedCar& red = redCar(g, "RedCar1");
    engine::GameObject* car = g.find("Car");
    const std::vector<std::string> all = {"right", "left", "up", "down"};
    // The offset points from the red car to its target, so (5, 3) wishes for right and up. The
    // draw picks which axis is tried first, and the other serves as the fallback when the first
    // has no wish or is blocked. An empty result means that no wish is among the candidates.
    struct Case {
        Vec3 offset;
        bool above;  // u > 0.5: horizontal first
        std::vector<std::string> candidates;
        const char* expected;
    } cases[] = {
        {{5, 3, 0}, true, all, "right"},
        {{5, 3, 0}, false, all, "up"},
        {{-4, -6, 0}, true, all, "left"},
        {{-4, -6, 0}, false, all, "down"},
        {{1, 4, 0}, true, all, "up"},  // exactly one unit across: no horizontal wish
        {{-0.8f, -4, 0}, true, {"right", "left", "up"}, ""},  // the one wish is blocked
        {{5, 3, 0}, false, {"right", "down"}, "right"},  // vertical first, but only right is open
    };
    for (const Case& c : cases) {
        // The target is placed relative to the red car, so the cases do not depend on where that
        // car stands.
        car->setPosition(red.gameObject().position() + c.offset);
        // Seeded directly before the call, since any other draw in between would use up the value
        // the seed was chosen for.
        g.world().random().setSeed(seedWithFirstValue(c.above));
        EXPECT_EQ(red.carDirection(c.candidates), c.expected) << c.offset.x << "," << c.offset.y;
    }
}

TEST(RedCarDetect, WallsRocksAndRedCarsBlockOthersDoNot) {
    GameHarness g(3);  // two red cars
    g.useAsciiLevel("Levels/Level-p3", -10, -4, grid());
    g.frames(2);
    RedCar& red = redCar(g, "RedCar1");  // at (0, -24); RedCar2 at (-2, -24)
    // The car is in the lowest row of the grid, so the cell below, at y = -25, is outside the
    // drawn map and still has to count as wall.
    EXPECT_NE(red.Detect("down").find("Wall"), std::string::npos);
    EXPECT_EQ(red.Detect("up"), "") << "(0, -23) is free";
    g.world().instantiate("Prefabs/Rock", {1, -24, 0});
    EXPECT_NE(red.Detect("right").find("Rock"), std::string::npos);
    // Moved from two units away to the neighbouring cell, where it is in reach of the check.
    g.find("RedCar2")->setPosition({-1, -24, 0});
    EXPECT_NE(red.Detect("left").find("RedCar"), std::string::npos);
    for (const char* harmless : {"Prefabs/Flag", "Prefabs/Fart"}) {
        engine::GameObject* o = g.world().instantiate(harmless, {0, -23, 0});
        // The three blocking names are looked for one by one instead of expecting an empty string,
        // so the result may still name the harmless object.
        EXPECT_EQ(red.Detect("up").find("Wall"), std::string::npos);
        EXPECT_EQ(red.Detect("up").find("Rock"), std::string::npos);
        EXPECT_EQ(red.Detect("up").find("RedCar"), std::string::npos);
        // Removed before the next one is placed, so each object is tested alone in the cell.
        g.world().destroy(o);
    }
}

TEST(RedCarDecision, NeverReversesExceptOutOfADeadEnd) {
    GameHarness g(1);
    // A spur straight up from the red car's start, closed at y = -20.
    std::vector<std::string> map = {"####."};  // y = -10: where the chased car stands
    // These ten closed rows fill y = -11 to -20 and cut the marker's cell off from the spur. The
    // map is five columns wide from x = -4, so its last column is x = 0.
    for (int i = 0; i < 10; ++i) map.push_back("#####");
    for (const char* row : {"####.", "####.", "####.", "....."})
        map.push_back(row);  // y -21 .. -24
    g.useAsciiLevel("Levels/Level-p1", -4, -10, map);
    g.frames(2);
    // Replace the player's car by a marker far above, so the pursuit pulls the red car up.
    g.world().destroy(g.find("Car"));
    g.world().createObject("Car").setPosition({0, -10, 0});
    g.settings().isRedCarMove = true;
    RedCar& red = redCar(g, "RedCar1");
    // The last step is unset before the first decision and empty after a decision that found no
    // way on, so both are tested. The limit is 400 frames.
    g.until([&] { return red.lastStep() && red.lastStep()->empty(); }, 400);
    ASSERT_TRUE(red.lastStep());
    EXPECT_EQ(g.find("RedCar1")->position(), (Vec3{0, -21, 0})) << "stopped where the spur ends";
    g.world().log().clearCaptured();
    g.frames(1);
    EXPECT_EQ(*red.lastStep(), "down") << "the way back opens one frame later";
    EXPECT_EQ(g.count("selectDirection:down"), 1);
    EXPECT_EQ(g.count("laststep:"), 1) << "the previous step was empty";
    EXPECT_EQ(g.count("Rotate 180"), 1);
}

TEST(RedCarTurning, RoutinesShowTheirFramesLogAndSnapToTheAngle) {
    GameHarness g(1);
    g.frames(2);
    RedCar& red = redCar(g, "RedCar1");
    auto* renderer = red.gameObject().getComponent<engine::SpriteRenderer>();
    g.settings().isGameStart = false;
    struct Case {
        // Pointers to member functions let one loop run all three turns, although each has its own
        // frames and log line.
        engine::Routine (RedCar::*turn)(float);
        const char* line;
        std::vector<const engine::Sprite*> frames;
        // This is the heading to end on, not the amount to turn. The half turn starts from 270 and
        // is given 0; adding 180 would give 90 instead.
        float angle;
    } cases[] = {{&RedCar::rotateClockwise90, "Rotate 90-2", {red.right1, red.right2}, 90},
                 {&RedCar::rotateCounterClockwise90, "Rotate 90-1", {red.left1, red.left2}, 270},
                 {&RedCar::rotateClockwise180,
                  "Rotate 180",
                  {red.right1, red.right2, red.right3, red.right4, red.right5},
                  0}};
    for (const Case& c : cases) {
        g.world().log().clearCaptured();
        // The log line and the first sprite are checked before any frame has run, so the routine
        // must do both as soon as it is started.
        red.startRoutine((red.*c.turn)(c.angle));
        EXPECT_EQ(g.count(c.line), 1);
        for (const engine::Sprite* frame : c.frames) {
            EXPECT_EQ(renderer->sprite, frame);
            // A quarter turn shows two sprites for 0.1 seconds each, a half turn five sprites for
            // 0.05 seconds each, which makes 0.2 and 0.25 seconds in all.
            g.seconds(c.frames.size() == 2 ? 0.1f : 0.05f);
        }
        g.frames(1);
        EXPECT_EQ(renderer->sprite, red.original);
        EXPECT_FLOAT_EQ(red.gameObject().rotation(), c.angle);
    }
}

TEST(RedCarBonusHold, StandsStillWhileFuelIsLeft) {
    GameHarness g(4);
    g.useAsciiLevel("Levels/Level-p4", -10, -4, grid());
    g.frames(2);
    g.settings().isGameStart = true;  // skip the banner
    // The car is free to move as far as this flag goes, so the fuel is the only thing left to hold
    // it.
    g.settings().isRedCarMove = true;
    g.settings().Fuel = 10;
    g.world().log().clearCaptured();
    g.frames(120);
    EXPECT_EQ(g.find("RedCar1")->position(), (Vec3{0, -24, 0}));
    // The log was cleared just before, so an empty log shows that no decision was even tried, not
    // only that the car did not move.
    EXPECT_TRUE(g.log().empty());
    g.settings().Fuel = 0;
    g.frames(30);
    EXPECT_NE(g.find("RedCar1")->position(), (Vec3{0, -24, 0}));
    EXPECT_FALSE(g.log().empty());
}

}  // namespace

namespace {

TEST(RedCarDecision, InARealMazeTheWayBackIsChosenOnlyAfterAnEmptyStep) {
    GameHarness g(9);  // five red cars in Level-o1
    g.frames(2);
    g.settings().isRedCarMove = true;
    g.world().destroy(g.find("Car"));  // let them roam without a crash
    g.world().createObject("Car").setPosition({0, 20, 0});
    g.seconds(20);
    // A reference to the live log, which is fine here as no frame runs while it is read.
    const auto& lines = g.log();
    const std::map<std::string, std::string> reverse = {
        {"up", "down"}, {"down", "up"}, {"left", "right"}, {"right", "left"}};
    int decisions = 0;
    // Writing the bound as i + 1 keeps the next line readable and also copes with an empty log,
    // where size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind("selectDirection:", 0) != 0) continue;
        // Five cars write to one log, so a choice can be matched with its last step only if the
        // two lines are never separated.
        ASSERT_EQ(lines[i + 1].rfind("laststep:", 0), 0u) << "the two lines come together";
        // The prefixes are 16 and 9 characters long, so "selectDirection:up" leaves "up".
        const std::string choice = lines[i].substr(16), last = lines[i + 1].substr(9);
        ++decisions;
        // An empty last step allows any choice, and an empty choice is a dead end. For the rest,
        // at() throws on a word that is not a direction.
        if (!last.empty() && !choice.empty()) {
            EXPECT_NE(choice, reverse.at(last));
        }
    }
    // Without a minimum, a run with hardly any decisions would pass the loop unnoticed.
    EXPECT_GT(decisions, 100);
}

}  // namespace
