// A window squeezed to a single pixel, or to nothing (minimised), still draws and captures
// without fault while the game plays on.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "scenes/game_harness.h"

namespace flagrunner::testing {
namespace {

struct Size {
    int w, h;
};

class TinyWindow : public ::testing::TestWithParam<Size> {};

TEST_P(TinyWindow, DrawsCapturesAndPlaysOn) {
    GameHarness g(1);
    const Size size = GetParam();
    // SDL has no zero-sized surface to draw into; a minimised window reports a 0 x 0 screen.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(size.w, 1), std::max(size.h, 1), 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    {
        // The inner scope ends this renderer's life before the SDL renderer and the surface it
        // draws with are freed below.
        engine::Renderer renderer(sdl);
        auto& screen = g.world().setService<engine::Screen>(std::make_shared<engine::Screen>());
        screen.pixelWidth = screen.windowWidth = size.w;
        screen.pixelHeight = screen.windowHeight = size.h;
        // The process id keeps test processes running side by side from sharing one file.
        const std::string shot = (std::filesystem::temp_directory_path() /
                                  ("flagrunner-tiny-" + std::to_string(::getpid()) + ".png"))
                                     .string();
        // 120 frames are two seconds of game time; the capture is asked for halfway, just before a
        // draw, which leaves 60 draws to carry it out.
        for (int i = 0; i < 120; ++i) {
            g.frames(1);
            if (i == 60) screen.requestCapture(shot);
            renderer.drawFrame(g.world());
        }
        // At 0 x 0 a plain division by the window size would be 0 / 0 here, which is NaN.
        const engine::Vec2 touch = screen.windowToCanvas({0, 0});
        EXPECT_TRUE(std::isfinite(touch.x) && std::isfinite(touch.y))
            << "pointer positions stay finite";
        // The bool adds 1 when there is an error text, so 1 + 0 and 0 + 1 pass, while a capture
        // lost in silence (0 + 0) or both written and refused (1 + 1) fails.
        EXPECT_EQ(screen.capturesWritten() + !screen.lastCaptureError().empty(), 1)
            << "the capture was written or refused with a reason";
        std::filesystem::remove(shot);
    }
    EXPECT_NE(g.find("Car")->position(), (engine::Vec3{0, -22, 0})) << "the game went on";
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TinyWindow, ::testing::Values(Size{1, 1}, Size{0, 0}, Size{1, 700}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace flagrunner::testing
