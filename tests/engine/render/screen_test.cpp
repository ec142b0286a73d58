// The canvas takes the window's shape at a physical size: a canvas unit is never less than a
// density-independent point (1/160 inch) nor less than a window point, and the shorter side is
// at most the screen's limit, so large windows show the same layout larger.
#include "engine/render/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CanvasCase {
    const char* name;
    int pointsW, pointsH, pixelsW, pixelsH;
    float dpi;
    engine::Vec2 canvas;
};

class CanvasSizes : public ::testing::TestWithParam<CanvasCase> {};

TEST_P(CanvasSizes, FollowTheWindowsShapeAndDensity) {
    const CanvasCase& c = GetParam();
    engine::Screen s;
    s.windowWidth = c.pointsW;
    s.windowHeight = c.pointsH;
    s.pixelWidth = c.pixelsW;
    s.pixelHeight = c.pixelsH;
    s.dpi = c.dpi;
    s.fitCanvas();
    EXPECT_NEAR(s.canvasSize.x, c.canvas.x, 0.01f);
    EXPECT_NEAR(s.canvasSize.y, c.canvas.y, 0.01f);
    // Nothing is letterboxed: the canvas fills the window.
    const engine::RectF area = s.windowLetterbox().canvasArea();
    EXPECT_NEAR(area.w, float(c.pointsW), 1);
    EXPECT_NEAR(area.h, float(c.pointsH), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasSizes,
                         ::testing::Values(
                             // A phone at device scale 3: its points are CSS pixels.
                             CanvasCase{"PhonePortrait", 390, 844, 1170, 2532, 480, {390, 844}},
                             // The same phone where the system reports pixels as points.
                             CanvasCase{"PhoneInPixels", 1170, 2532, 1170, 2532, 480, {390, 844}},
                             CanvasCase{"DesktopWindow", 1280, 720, 1280, 720, 96, {1280, 720}},
                             // Large windows keep the shorter side at 720 units.
                             CanvasCase{"FullHd", 1920, 1080, 1920, 1080, 96, {1280, 720}},
                             // A dense monitor the system does not scale: a unit grows to a dp.
                             CanvasCase{"Dense", 1280, 720, 1280, 720, 192, {1066.67f, 600}},
                             // No density reported, or nonsense: a unit is a point.
                             CanvasCase{"NoDpi", 800, 600, 800, 600, 0, {800, 600}},
                             CanvasCase{"TinyWindow", 1, 1, 1, 1, 96, {1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Screen, AMinimisedWindowKeepsTheLastCanvasAndInsetsScaleWithIt) {
    engine::Screen s;
    s.windowWidth = 1920;
    s.windowHeight = 1080;
    s.pixelWidth = 1920;
    s.pixelHeight = 1080;
    s.fitCanvas();
    s.safeArea = {30, 0, 15, 0};
    const engine::Insets insets = s.canvasSafeArea();
    EXPECT_FLOAT_EQ(insets.top, 20);
    EXPECT_FLOAT_EQ(insets.bottom, 10);
    s.windowWidth = s.windowHeight = 0;
    s.fitCanvas();
    EXPECT_EQ(s.canvasSize, (engine::Vec2{1280, 720}));
}

TEST(Screen, FullscreenRequestsAreTakenOnce) {
    engine::Screen s;
    EXPECT_EQ(s.takeFullscreenRequest(), -1);
    s.requestFullscreen(true);
    EXPECT_EQ(s.takeFullscreenRequest(), 1);
    EXPECT_EQ(s.takeFullscreenRequest(), -1);
    s.requestFullscreen(false);
    EXPECT_EQ(s.takeFullscreenRequest(), 0);
}

}  // namespace

TEST(Screen, ACaptureSeriesNamesOnePictureADrawUntilItsCount) {
    engine::Screen screen;
    screen.requestCaptureSeries("/tmp/shots/run.png", 3);
    screen.requestCapture("/tmp/one.png");
    std::vector<std::vector<std::string>> taken;
    while (screen.captureRequested()) taken.push_back(screen.takeCaptureRequests());
    const std::vector<std::vector<std::string>> expected{{"/tmp/one.png", "/tmp/shots/run-001.png"},
                                                         {"/tmp/shots/run-002.png"},
                                                         {"/tmp/shots/run-003.png"}};
    EXPECT_EQ(taken, expected);
    EXPECT_TRUE(screen.takeCaptureRequests().empty());
}
