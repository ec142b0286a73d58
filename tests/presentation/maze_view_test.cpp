// The maze view never shows the camera's clear colour: wherever the car drives, even hard by
// the maze's edge, every part of the view is covered by something opaque the maze draws (its
// ground colour, its wall art, its art beyond the edge). Checked on what each frame draws, over
// a long autopilot run.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "autopilot/autoplay.h"
#include "engine/assets/assets.h"
#include "engine/render/camera.h"
#include "engine/render/render_set.h"
#include "scenes/game_harness.h"

using namespace flagrunner;
using flagrunner::testing::GameHarness;

namespace {

constexpr int kFrames = 30000;
constexpr float kSample = 0.25f;  // cells between sample points

// Whether a rectangle of a picture is opaque in every pixel.
class OpacityCache {
  public:
    bool opaque(const engine::Texture& texture, const engine::RectInt& r) {
        const auto key = std::make_pair(&texture, std::vector<int>{r.x, r.y, r.w, r.h});
        if (auto it = known_.find(key); it != known_.end()) return it->second;
        bool all = texture.surface != nullptr;
        if (all) {
            SDL_Surface* rgba =
                SDL_ConvertSurfaceFormat(texture.surface, SDL_PIXELFORMAT_RGBA32, 0);
            all = rgba != nullptr;
            for (int y = r.y; all && y < r.y + r.h; ++y) {
                const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
                for (int x = r.x; all && x < r.x + r.w; ++x) all = row[x * 4 + 3] == 255;
            }
            SDL_FreeSurface(rgba);
        }
        return known_[key] = all;
    }

  private:
    std::map<std::pair<const engine::Texture*, std::vector<int>>, bool> known_;
};

// The share of sample points of the camera's view, as the frame shows it, that no opaque quad
// covers.
float uncoveredShare(engine::World& world, const engine::Camera& camera, OpacityCache& cache,
                     engine::DrawList& scratch, std::vector<char>& covered) {
    const engine::RectF view = camera.drawnViewRect();
    const int columns = static_cast<int>(view.w / kSample),
              rows = static_cast<int>(view.h / kSample);
    covered.assign(static_cast<std::size_t>(columns * rows), 0);
    scratch.clear();
    engine::RenderSet::of(world).collect(camera, world.service<engine::Assets>(), scratch);
    for (const engine::DrawQuad& q : scratch.quads()) {
        if (q.rotation != 0 || q.tint.a < 1) continue;
        if (q.texture && !cache.opaque(*q.texture, q.source)) continue;
        // Sample points strictly inside the quad.
        const float x0 = q.centre.x - q.size.x / 2, x1 = q.centre.x + q.size.x / 2;
        const float y0 = q.centre.y - q.size.y / 2, y1 = q.centre.y + q.size.y / 2;
        const int c0 = std::max(0, static_cast<int>(std::ceil((x0 - view.x) / kSample - 0.5f)));
        const int c1 = std::min(columns - 1, static_cast<int>((x1 - view.x) / kSample - 0.5f));
        const int r0 = std::max(0, static_cast<int>(std::ceil((y0 - view.y) / kSample - 0.5f)));
        const int r1 = std::min(rows - 1, static_cast<int>((y1 - view.y) / kSample - 0.5f));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) covered[static_cast<std::size_t>(r * columns + c)] = 1;
    }
    int holes = 0;
    for (char c : covered) holes += c ? 0 : 1;
    return covered.empty() ? 0 : static_cast<float>(holes) / static_cast<float>(covered.size());
}

TEST(MazeView, NoFrameOfAnAutopilotGameShowsTheClearColour) {
    GameHarness g(1, 638'400'000'000'000'000LL);
    startAutoplay(g.world());
    OpacityCache cache;
    engine::DrawList scratch;
    std::vector<char> covered;
    int checked = 0, bad = 0;
    float worst = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        g.frames(1);
        if (g.world().activeScene() != "Game") continue;
        engine::GameObject* cameraObject = g.find("Main Camera");
        auto* camera = cameraObject ? cameraObject->getComponent<engine::Camera>() : nullptr;
        if (!camera) continue;
        ++checked;
        const float share = uncoveredShare(g.world(), *camera, cache, scratch, covered);
        if (share > 0) ++bad;
        worst = std::max(worst, share);
    }
    EXPECT_GT(checked, kFrames / 2) << "the autopilot was in play most of the run";
    EXPECT_EQ(bad, 0) << "frames showing the clear colour; worst " << worst * 100
                      << " % of the view";
}

}  // namespace
