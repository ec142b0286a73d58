// A frame of play drawn by SDL's software renderer at 1920 x 1080: drawing scaled and tinted
// pictures from prescaled copies, and leaving out what the maze's opaque tiles paint over, gives
// the pixels of drawing every quad straight (to within SDL's blend rounding, which differs between
// its tinted and untinted paths by up to 2 levels in 255), and copies that stop being drawn, or
// belong to the scene before, are let go.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/render/renderer.h"
#include "scenes/game_harness.h"

namespace flagrunner::testing {
namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kRoundWithFiveRedCars = 9;

class SoftwareFrame : public ::testing::Test {
  protected:
    SoftwareFrame() {
        target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
        sdl = SDL_CreateSoftwareRenderer(target);
        renderer = std::make_unique<engine::Renderer>(sdl, target);
    }
    ~SoftwareFrame() override {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
    }
    std::vector<Uint8> draw(engine::World& world) {
        // A colour the game never draws: any pixel the frame leaves out shows it.
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 255, 0, 255));
        renderer->drawFrame(world);
        SDL_RenderFlush(sdl);
        const auto* bytes = static_cast<const Uint8*>(target->pixels);
        return {bytes, bytes + static_cast<std::size_t>(target->pitch) * target->h};
    }

    GameHarness g{kRoundWithFiveRedCars};  // its pictures outlive the renderer that drew them
    SDL_Surface* target = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::Renderer> renderer;
};

constexpr int kBlendRounding = 2;

// Pixels (4 bytes each, the colour in the first three) whose channels differ by more than `by`.
std::size_t pixelsDifferingBy(const std::vector<Uint8>& a, const std::vector<Uint8>& b, int by) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 4 <= a.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int{a[i + c]} - int{b[i + c]}) > by) {
                ++n;
                break;
            }
    return n;
}

TEST_F(SoftwareFrame, PrescaledCopiesDrawWhatStraightBlitsDraw) {
    ASSERT_TRUE(g.until([&] { return g.settings().isRedCarMove; }));
    g.seconds(1);

    const std::vector<Uint8> prescaled = draw(g.world());
    EXPECT_GT(renderer->prescaledCopies(), 0u);
    const std::vector<Uint8> again = draw(g.world());  // from the copies made the frame before
    renderer->setPrescaling(false);
    const std::vector<Uint8> straight = draw(g.world());

    EXPECT_GT(renderer->worldQuadsDrawn(), 100);
    EXPECT_GT(renderer->canvasQuadsDrawn(), 20);
    EXPECT_EQ(pixelsDifferingBy(prescaled, straight, kBlendRounding), 0u);
    EXPECT_EQ(pixelsDifferingBy(again, prescaled, 0), 0u);
}

TEST_F(SoftwareFrame, CopiesNoLongerDrawnAreDropped) {
    g.frames(2);
    draw(g.world());
    const std::size_t copies = renderer->prescaledCopies();
    ASSERT_GT(copies, 0u);
    // Nothing on screen: every copy goes idle and is let go within the idle limit.
    engine::World empty;
    for (long i = 0; i <= 2 * engine::PrescaledCache::kIdleFramesBeforeDrop; ++i) draw(empty);
    EXPECT_EQ(renderer->prescaledCopies(), 0u);
}

// The last scene's copies go when another scene is drawn, before it makes its own: a game's
// copies and the title's are never held at once (nor the copy of an ad shown as the game ended).
TEST_F(SoftwareFrame, CopiesOfTheSceneBeforeGoAtOnce) {
    g.frames(2);
    draw(g.world());
    ASSERT_GT(renderer->prescaledCopies(), 0u);
    g.world().registerScene("Nothing", {});
    ASSERT_TRUE(g.world().loadScene("Nothing"));
    draw(g.world());
    EXPECT_EQ(renderer->prescaledCopies(), 0u);
}

}  // namespace
}  // namespace flagrunner::testing
