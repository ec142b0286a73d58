// The maze view's art on whole pixels: the scale nearest to the cells a layout would like, and
// every screen's layout at one whole number of screen pixels an art pixel.
#include "presentation/art_scale.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/screen.h"
#include "presentation/game_layout.h"

using namespace flagrunner;

namespace {

TEST(ArtScale, NearestWholeScaleByRatio) {
    const struct {
        float cellPixels;
        int scale;
    } cases[] = {{10, 1}, {32, 1}, {42.7f, 1}, {46, 2}, {64, 2}, {69.3f, 2}, {90, 3}, {128, 4}};
    for (const auto& c : cases) EXPECT_EQ(artScaleFor(c.cellPixels), c.scale) << c.cellPixels;
}

TEST(ArtScale, EveryLayoutDrawsTheMazeAtAWholeNumberOfPixelsAnArtPixel) {
    const struct {
        int w, h;
        float dpi;
        int scale;
    } screens[] = {{1920, 1080, 96, 2},  {1280, 720, 96, 1},  {1170, 2532, 480, 3},
                   {2532, 1170, 480, 2}, {3840, 2160, 96, 4}, {720, 1280, 96, 2}};
    for (const auto& s : screens) {
        engine::Screen screen;
        screen.windowWidth = screen.pixelWidth = s.w;
        screen.windowHeight = screen.pixelHeight = s.h;
        screen.dpi = s.dpi;
        screen.fitCanvas();
        LayoutInput in;
        in.canvas = screen.canvasSize;
        in.pixelsPerUnit = screen.pixelLetterbox().scale;
        const GameLayout layout = computeGameLayout(in);
        const float artPixel = layout.cellSize * in.pixelsPerUnit / kArtPixelsPerCell;
        EXPECT_NEAR(artPixel, static_cast<float>(s.scale), 1e-3) << s.w << "x" << s.h;
    }
}

}  // namespace
