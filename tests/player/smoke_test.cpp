// The smoke screen: its cost, its trail of puffs, and the stun it gives red cars.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/red_car.h"
#include "engine/audio/audio_source.h"
#include "presentation/sound_manager.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using engine::Vec3;
using flagrunner::testing::GameHarness;

namespace {

// Runs the smoke button in a real scene cut down to one straight lane, so that puffs can be
// counted and placed cell by cell. The fixture loads the lane, clears the flags and lets the car
// get moving; each test then presses the button or places a puff by hand and steps the physics.
// Order matters: the level must be set before the first frames run, and the car must be off a cell
// centre before smoke is armed.
std::vector<std::string> corridor() {
    std::vector<std::string> rows = {"#########"};
    for (int y = -5; y >= -22; --y) rows.push_back("########.");
    rows.push_back("#########");
    rows.push_back("....#....");
    return rows;  // top-left is world (-8, -4); the car's corridor is x = 0, y -5 .. -22
}

class Smoke : public ::testing::Test {
  protected:
    Smoke() {
        g.useAsciiLevel("Levels/Level-p1", -8, -4, corridor());
        g.frames(2);
        for (const char* tag : {"Flag", "FlagS", "FlagL"})
            for (engine::GameObject* f : g.world().findAllWithTag(tag)) g.world().destroy(f);
        g.world().instantiate("Prefabs/Flag", {0, -5, 0})->name = "Flag1";
        // Stopping off a centre lets a test see smoke armed with no puff laid yet.
        g.physicsSteps(3);  // under way, between two cell centres
    }
    std::vector<Vec3> puffs() { return g.positionsOf("Fart"); }
    GameHarness g{1};
};

TEST_F(Smoke, ArmsAtOnceForTwelveFuelAndLaysThreePuffsBehind) {
    const float fuel = g.settings().Fuel;
    g.ui().FartButtonDown();
    g.physicsSteps(1);
    g.ui().FartButtonUp();
    EXPECT_TRUE(g.car()->readyToFart);
    // The tolerance leaves room for the fuel that driving burns in the same step.
    EXPECT_NEAR(g.settings().Fuel, fuel - 12, 0.1f);
    EXPECT_TRUE(puffs().empty()) << "the first puff waits for the next cell centre";
    g.until([&] { return puffs().size() == 3; }, 100);
    ASSERT_EQ(puffs().size(), 3u);
    const float carY = g.find("Car")->position().y;
    for (const Vec3& p : puffs()) {
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.z, 1) << "puffs lie above the road";
        EXPECT_LT(p.y, carY);
    }
    EXPECT_FALSE(g.car()->readyToFart);
    // The lane is driven upwards, so the first puff is the lowest: -22, with the others above it
    // and still below the car.
    EXPECT_EQ(puffs()[0].y, -22) << "the cell the car had just left";
    g.seconds(0.25f);
    EXPECT_FALSE(SoundManager::control->smokeScreen->isPlaying())
        << "stopped 0.22 s after the last";
    // Counted from after the third puff, so the youngest has also run out.
    g.seconds(5);
    EXPECT_TRUE(puffs().empty()) << "each puff lasts five seconds";
}

TEST_F(Smoke, NothingWithoutFuelAndNoPuffOnAFlagOrAnotherPuff) {
    g.settings().Fuel = 0;
    g.ui().FartButtonDown();
    g.physicsSteps(30);
    EXPECT_FALSE(g.car()->readyToFart);
    EXPECT_TRUE(puffs().empty());
    g.ui().FartButtonUp();

    g.settings().Fuel = 5;  // some fuel: arming may take it below zero
    const Vec3 car = g.find("Car")->position();
    // With the car at y -18.4, next is -18 and the cell behind it is -19.
    const float next = std::ceil(car.y);  // the next centre; the cell behind it is next - 1
    g.world().instantiate("Prefabs/Flag", {0, next - 1, 0})->name = "Flag2";
    g.world().instantiate("Prefabs/Fart", {0, next, 0});  // already smoke one cell further on
    g.ui().FartButtonDown();
    g.physicsSteps(1);
    g.ui().FartButtonUp();
    // 5 - 12 = -7: the cost is taken in full, not cut off at zero.
    EXPECT_NEAR(g.settings().Fuel, -7, 0.1f);
    g.until([&] { return !g.car()->readyToFart; }, 200);
    const auto laid = puffs();
    // Blocked cells use up none of the three puffs; the car lays them further on.
    EXPECT_EQ(laid.size(), 4u) << "three new puffs besides the old one";
    for (const Vec3& p : laid) EXPECT_NE(p.y, next - 1) << "never on the flag";
}

TEST_F(Smoke, ARedCarDrivingIntoAPuffSpinsForThreeSecondsThenRemovesIt) {
    g.world().destroy(g.find("Car"));  // a marker for the pursuit, out of harm's way
    g.world().createObject("Car").setPosition({0, -5, 0});
    engine::GameObject* puff = g.world().instantiate("Prefabs/Fart", {0, -20, 1});
    // The reference turns false once the puff is destroyed, when the plain pointer could no longer
    // be used.
    engine::Ref<engine::GameObject> puffRef = puff->ref();
    engine::GameObject* red = g.find("RedCar1");
    red->setPosition({0, -21, 0});
    RedCar& car = *red->getComponent<RedCar>();
    // The target cell is moved along with the car, so that it sets out from here.
    car.nextPos = red->position();
    g.settings().isRedCarMove = true;
    const float angle = red->rotation();
    ASSERT_TRUE(g.until([&] { return car.isFaint; }, 60));
    const Vec3 stunnedAt = red->position();
    g.seconds(1.5f);
    EXPECT_EQ(red->position(), stunnedAt) << "a stunned car does not move";
    EXPECT_TRUE(puffRef);
    // 1.5 + 1.45 = 2.95 s, just short of three; the next 0.1 s passes it.
    g.seconds(1.45f);
    EXPECT_TRUE(car.isFaint);
    g.seconds(0.1f);
    EXPECT_FALSE(car.isFaint);
    EXPECT_FALSE(puffRef) << "the puff goes when the stun ends";
    // Five turns are 1800 degrees, which leave no remainder against 360.
    EXPECT_NEAR(std::fmod(red->rotation() - angle, 360.0f), 0, 1e-3) << "five full turns";
}

}  // namespace
