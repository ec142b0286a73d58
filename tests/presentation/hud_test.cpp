// The head-up display: the fuel gauge's width and colour, the radar markers, and the blinkers.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "presentation/flash_car.h"
#include "presentation/fuel_bar.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

// Checks that the display mirrors the game's state: each test sets fuel, objects or colours, runs
// frames, and reads back widths, colours, positions and active flags. The gauge cases come from a
// table of these records, one fresh game per row. The radar and blinker tests follow the markers
// held in the settings, both in play and while the game is held up by the banner or the menu.
struct GaugeCase {
    const char* name;
    float fuel;
    bool bonus;
    float width;
    bool red;
};

class FuelGauge : public ::testing::TestWithParam<GaugeCase> {};

TEST_P(FuelGauge, WidthIsTheFuelAndRedOnlyWhenLowOutsideTheBonusCount) {
    GameHarness g(1);
    g.frames(2);
    g.ui().openSettingMenu();  // time stands still, so the tank does not drain under the test
    engine::GameObject* bar = g.find("FuelBar");
    auto* image = bar->getComponent<engine::Image>();
    // Read before the fuel changes, as the reference for the negative case.
    const engine::Color before = image->color;
    g.settings().Fuel = GetParam().fuel;
    g.settings().isBonusTime = GetParam().bonus;
    // The bar is redrawn by a frame even while the menu holds time still.
    g.frames(1);
    EXPECT_FLOAT_EQ(bar->getComponent<engine::RectTransform>()->size().x, GetParam().width);
    // Below zero the width stops at 0 and no colour is chosen, so the row's red field is not used.
    if (GetParam().fuel < 0)
        EXPECT_EQ(image->color, before) << "the colour stays as it was";
    else
        EXPECT_EQ(image->color, GetParam().red ? kFuelRed : kFuelYellow);
}

// The limit is inclusive: 48 is red and 48.01 is yellow. In the bonus count even 3 stays yellow,
// and -5 gives width 0.
INSTANTIATE_TEST_SUITE_P(Table, FuelGauge,
                         ::testing::Values(GaugeCase{"Full", 240, false, 240, false},
                                           GaugeCase{"Exactly48", 48, false, 48, true},
                                           GaugeCase{"JustAbove48", 48.01f, false, 48.01f, false},
                                           GaugeCase{"LowDuringBonus", 3, true, 3, false},
                                           GaugeCase{"Negative", -5, false, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Radar, MarkersFollowAtEightUnitsPerCellAndHideWhenTheirObjectGoes) {
    GameHarness g(1);
    g.frames(3);
    ASSERT_TRUE(g.settings().isGameStart);
    const int redCars = Settings::redCarCount(1);
    // With five red cars no marker would be hidden, and the loop below would check only half the
    // rule.
    ASSERT_LT(redCars, 5);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(g.settings().mapRedCar[static_cast<std::size_t>(n - 1)]->activeSelf(),
                  n <= redCars)
            << n;

    const engine::Vec3 car = g.find("Car")->position();
    auto* marker = g.settings().mapCar->getComponent<engine::RectTransform>();
    // A car at (3, -20) would have its marker at (24, -160).
    EXPECT_EQ(marker->localPosition(), (engine::Vec2{8 * car.x, 8 * car.y}));

    engine::GameObject* flag = g.find("Flag3");
    ASSERT_NE(flag, nullptr);
    g.world().destroy(flag);
    g.frames(2);
    // Markers count from 0, so Flag3 belongs to map[2]; its neighbour map[3] must stay, which
    // shows that only one was hidden.
    EXPECT_FALSE(g.settings().map[2]->activeSelf());
    EXPECT_TRUE(g.settings().map[3]->activeSelf());
}

TEST(Radar, WhileTheBannerIsUpMarkersAndCameraStandStill) {
    GameHarness g(4);
    g.frames(2);
    ASSERT_FALSE(g.settings().isGameStart);
    const engine::Vec3 camera = g.find("Main Camera")->position();
    // The fifth red car's marker, read early so that any move or hiding during the banner shows
    // up.
    const engine::Vec2 marker =
        g.settings().mapRedCar[4]->getComponent<engine::RectTransform>()->localPosition();
    g.seconds(2);
    EXPECT_TRUE(g.settings().mapRedCar[4]->activeSelf())
        << "a missing car's marker is not hidden yet";
    EXPECT_EQ(g.settings().mapRedCar[4]->getComponent<engine::RectTransform>()->localPosition(),
              marker);
    EXPECT_EQ(g.find("Main Camera")->position(), camera);
}

TEST(Blinkers, CarMarkerGoesBlackThenGreyAndSpecialFlagAlphaFlips) {
    GameHarness g(1);
    g.frames(1);
    auto* car = g.settings().mapCar->getComponent<engine::Image>();
    auto* special = g.settings().mapS->getComponent<engine::Image>();
    // White and alpha 0.5 are values the blinkers never set in the sequences below, so the first
    // entry marks the time before the first change.
    car->color = {1, 1, 1, 1};
    special->color.a = 0.5f;
    const engine::Color black{0, 0, 0, 1}, grey = kMarkerGrey;
    std::vector<engine::Color> cars;
    std::vector<float> alphas;
    for (int i = 0; i < 60; ++i) {  // one second
        g.frames(1);
        // Only changes are kept: white, white, black, black, grey becomes white, black, grey. The
        // test thus fixes the order of colours without fixing the frame of each change.
        if (cars.empty() || !(cars.back() == car->color)) cars.push_back(car->color);
        if (alphas.empty() || alphas.back() != special->color.a) alphas.push_back(special->color.a);
    }
    // Four entries mean at least three changes within the second.
    ASSERT_GE(cars.size(), 4u);
    EXPECT_EQ(cars[0], (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(cars[1], black);
    EXPECT_EQ(cars[2], grey);
    EXPECT_EQ(cars[3], black);
    ASSERT_GE(alphas.size(), 4u);
    EXPECT_EQ(alphas[0], 0.5f);
    EXPECT_EQ(alphas[1], 1.0f);
    EXPECT_EQ(alphas[2], 0.0f);
    EXPECT_EQ(alphas[3], 1.0f);

    // Paused, nothing blinks.
    g.ui().openSettingMenu();
    // Taken after the pause, so whichever colour was showing must last the whole second.
    const engine::Color held = car->color;
    g.frames(60);
    EXPECT_EQ(car->color, held);
}

}  // namespace
