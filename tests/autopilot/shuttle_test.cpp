// The autopilot with no flag it can reach ahead of the red car and an empty tank, near the top
// of round 1's maze: it must not drive to and fro for ever, but in the end go for the flag,
// whatever the risk, so that the round goes on (a flag taken or the car lost).
#include <gtest/gtest.h>

#include <set>

#include "autopilot/autopilot.h"
#include "enemies/red_car.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using engine::Vec3;
using flagrunner::testing::GameHarness;

namespace {

// Keeps the tank empty, so no smoke screen can open the way.
struct EmptyTank : engine::Component {
    void update() override {
        if (Settings::control) Settings::control->Fuel = 0;
    }
};

TEST(AutopilotShuttle, LeavesForTheFlagGuardedByTheRedCar) {
    GameHarness g(1);
    g.frames(2);
    for (const char* tag : {"Flag", "FlagS", "FlagL"})
        for (engine::GameObject* f : g.world().findAllWithTag(tag)) g.world().destroy(f);
    // The one flag left stands in the ring the red car guards, next to the red car, which
    // holds its cell: whatever margin the autopilot keeps, the red car is there first.
    g.world().instantiate("Prefabs/Flag", Vec3{8, -2, 0})->name = "Flag1";
    engine::GameObject* red = g.find("RedCar1");
    red->setPosition({7, -2, 0});
    RedCar* hunter = red->getComponent<RedCar>();
    hunter->nextPos = red->position();
    hunter->enabled = false;
    // The car starts where the shuttle was seen, at the top of the maze.
    g.world().destroy(g.find("Car"));
    g.frames(1);
    g.world().instantiate("Prefabs/Car", Vec3{8, 26, 0})->name = "Car";
    g.world().createObject("Tank").addComponent<EmptyTank>();
    g.world().createObject("Pilot").addComponent<Autopilot>();

    std::set<std::pair<int, int>> cellsVisited;
    const bool roundWentOn = g.until(
        [&] {
            if (const engine::GameObject* car = g.find("Car"))
                cellsVisited.insert({static_cast<int>(std::lround(car->position().x)),
                                     static_cast<int>(std::lround(car->position().y))});
            return g.settings().Lives < 3 || g.find("Flag1") == nullptr;
        },
        60 * 300);
    EXPECT_TRUE(roundWentOn) << "still driving after five minutes, over " << cellsVisited.size()
                             << " cells";
    EXPECT_GT(cellsVisited.size(), 20u) << "it left the top of the maze";
}

}  // namespace
