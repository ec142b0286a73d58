// The arrows at the maze view's edge: one for a red car just beyond it, where the line from the
// view's centre to the car leaves the view, pointing along it; none for a car in sight or far off.
#include "presentation/offscreen_arrows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

    // In each of the eight directions from the view's centre, just out of sight: the arrow
    // points that way, with its picture, and sits on the line from the centre to the car.
    const char* names[] = {"E", "NE", "N", "NW", "W", "SW", "S", "SE"};
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * 0.785398163f + 0.2f;  // off the exact eighths
        const float c = std::cos(a), s = std::sin(a);
        const float out = std::min(c != 0 ? v.w / 2 / std::fabs(c) : 1e9f,
                                   s != 0 ? v.h / 2 / std::fabs(s) : 1e9f) +
                          1.5f;
        car->setPosition({v.x + v.w / 2 + c * out, v.y + v.h / 2 + s * out, 0});
        arrows.lateUpdate();
        ASSERT_EQ(shown(), 1) << names[k];
        EXPECT_EQ(arrows.directions[0], k) << names[k];
        ASSERT_NE(arrow.sprite, nullptr);
        EXPECT_EQ(arrow.sprite->name, std::string("Sprites/MarkerArrow") + names[k]);
        const engine::RectF at =
            arrow.gameObject().getComponent<engine::RectTransform>()->worldRect();
        const float ax = at.x + at.w / 2 - (view.x + view.w / 2);
        const float ay = at.y + at.h / 2 - (view.y + view.h / 2);
        const float sx = c * view.w / v.w, sy = s * view.h / v.h;  // the car's way on the screen
        EXPECT_NEAR((ax * sy - ay * sx) / std::hypot(sx, sy), 0, 1.5f)
            << names[k] << ": on the line";
        EXPECT_GT(ax * sx + ay * sy, 0) << names[k] << ": on the car's side";
        EXPECT_TRUE(at.x >= view.x && at.x + at.w <= view.x + view.w && at.y >= view.y &&
                    at.y + at.h <= view.y + view.h)
            << names[k] << ": inside the view";
    }

    car->setPosition({v.x + v.w / 2, v.y + v.h / 2, 0});  // in sight
    arrows.lateUpdate();
    EXPECT_EQ(shown(), 0);
    car->setPosition({v.x + v.w + OffscreenArrows::kNearCells + 5, v.y, 0});  // far off
    arrows.lateUpdate();
    EXPECT_EQ(shown(), 0);
}
