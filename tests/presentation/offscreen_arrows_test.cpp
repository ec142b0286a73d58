// The marks at the maze view's edge: one for a red car just beyond it, on the edge it lies past
// and level with it; none for a car in sight or far off.
#include "presentation/offscreen_arrows.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "presentation/screen_layout.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

TEST(OffscreenArrows, PointAtARedCarJustOutOfSight) {
    GameHarness g(1);
    g.frames(2);
    auto& arrows = *g.find("OffscreenArrows")->getComponent<OffscreenArrows>();
    engine::GameObject* car = g.find("RedCar1");
    ASSERT_NE(car, nullptr);
    const engine::RectF v = g.find("Main Camera")->getComponent<engine::Camera>()->viewRect();
    const engine::RectF view = g.find("Canvas")->getComponent<ScreenLayout>()->current().mazeView;
    auto shown = [&] {
        int n = 0;
        for (engine::Image* a : arrows.arrows) n += a->gameObject().activeSelf() ? 1 : 0;
        return n;
    };
    // Every other red car far away, so that only the one placed counts.
    for (const char* other : {"RedCar2", "RedCar3", "RedCar4", "RedCar5"})
        if (engine::GameObject* o = g.find(other)) o->setPosition({v.x - 100, v.y - 100, 0});

    car->setPosition({v.x + v.w + 2, v.y + v.h / 2, 0});  // two cells past the right edge
    arrows.lateUpdate();
    ASSERT_EQ(shown(), 1);
    const engine::Image& arrow = *arrows.arrows[0];
    EXPECT_EQ(arrows.edges[0], 0) << "beyond the right edge";
    const engine::RectF r = arrow.gameObject().getComponent<engine::RectTransform>()->worldRect();
    EXPECT_LE(r.x + r.w, view.x + view.w);
    EXPECT_GT(r.x, view.x + view.w - 2 * OffscreenArrows::kArrowSide) << "at the right edge";
    EXPECT_NEAR(r.y + r.h / 2, view.y + view.h / 2, 1) << "level with the car";

    car->setPosition({v.x + v.w / 2, v.y - 1, 0});  // just below
    arrows.lateUpdate();
    ASSERT_EQ(shown(), 1);
    EXPECT_EQ(arrows.edges[0], 3) << "below";

    car->setPosition({v.x + v.w / 2, v.y + v.h / 2, 0});  // in sight
    arrows.lateUpdate();
    EXPECT_EQ(shown(), 0);
    car->setPosition({v.x + v.w + OffscreenArrows::kNearCells + 5, v.y, 0});  // far off
    arrows.lateUpdate();
    EXPECT_EQ(shown(), 0);
}
