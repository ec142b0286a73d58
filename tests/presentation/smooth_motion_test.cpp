// The real game drawn between states: the car a little behind where the rules have it and never
// ahead along its way, the camera where the car is drawn (so the car holds still on the screen),
// the red cars close behind their own places; at pictures between logic frames too.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "autopilot/autoplay.h"
#include "engine/core/interpolated.h"
#include "engine/render/camera.h"
#include "presentation/screen_shake.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

constexpr float kBehindAtMost = 0.25f;  // cells: a physics step and a logic frame of driving
constexpr std::size_t kPathFrames = 4;

bool onTheWay(engine::Vec2 p, const std::vector<engine::Vec2>& path) {
    constexpr float e = 1e-4f;
    float x0 = p.x, x1 = p.x, y0 = p.y, y1 = p.y;
    bool first = true;
    for (engine::Vec2 q : path) {
        x0 = first ? q.x : std::min(x0, q.x);
        x1 = first ? q.x : std::max(x1, q.x);
        y0 = first ? q.y : std::min(y0, q.y);
        y1 = first ? q.y : std::max(y1, q.y);
        first = false;
    }
    return p.x >= x0 - e && p.x <= x1 + e && p.y >= y0 - e && p.y <= y1 + e;
}

TEST(SmoothMotion, TheGameIsDrawnJustBehindItsRulesAndTheCarHoldsStillOnTheScreen) {
    GameHarness g(1, 638'400'000'000'000'000LL);
    startAutoplay(g.world());
    int checked = 0;
    std::vector<engine::Vec2> path;  // the car's last places, a frame apart
    for (int frame = 0; frame < 1200; ++frame) {
        g.frames(1);
        Move* car = g.car();
        engine::GameObject* cameraObject = g.find("Main Camera");
        if (!car) continue;
        path.push_back(car->gameObject().position().xy());
        if (path.size() > kPathFrames) path.erase(path.begin());
        if (!cameraObject || !g.settings().isGameStart) continue;
        const auto* camera = cameraObject->getComponent<engine::Camera>();
        if (!cameraObject->getComponent<engine::Interpolated>()->follow) continue;
        for (double lead : {0.0, 1 / 120.0}) {  // with the frame, and a picture between frames
            g.world().setDrawLead(lead);
            const engine::Vec2 at = car->gameObject().position().xy();
            const engine::Vec2 drawn = engine::drawnPosition(car->gameObject()).xy();
            // On the way it came (the box of its last few places holds its path, corners and
            // turns about included), never ahead of where it is.
            EXPECT_TRUE(onTheWay(drawn, path)) << "frame " << frame << " off the car's way";
            EXPECT_LE(engine::distance(drawn, at), kBehindAtMost) << "frame " << frame;
            if (!ScreenShake::control->shaking()) {
                const engine::Vec2 onScreen = camera->drawnCentre() - drawn;
                EXPECT_NEAR(onScreen.x, 1.25f, 1e-4f) << "frame " << frame;
                EXPECT_NEAR(onScreen.y, 0, 1e-4f) << "frame " << frame;
            }
            for (engine::GameObject* red : g.world().findAllWithTag("RedCar"))
                EXPECT_LE(engine::distance(engine::drawnPosition(*red).xy(), red->position().xy()),
                          kBehindAtMost)
                    << "frame " << frame << ", " << red->name;
            ++checked;
        }
        g.world().setDrawLead(0);
    }
    EXPECT_GT(checked, 1000) << "most of the run was in play";
}

}  // namespace
