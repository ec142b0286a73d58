// What a picture's alpha says about drawing it: opaque pictures need no blending, and only
// pictures with partly transparent pixels must keep their own layout in software.
#include "engine/render/surface_opacity.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

struct Case {
    const char* what;
    Uint32 format;
    std::vector<Uint8> alphas;  // one pixel each, in a row
    Coverage coverage;
};

TEST(SurfaceOpacity, CoverageFollowsTheLeastOpaquePixel) {
    const Case cases[] = {
        {"no alpha channel", SDL_PIXELFORMAT_RGB888, {0, 0, 0}, Coverage::Opaque},
        {"every pixel opaque", SDL_PIXELFORMAT_RGBA32, {255, 255, 255}, Coverage::Opaque},
        {"holes, no edges", SDL_PIXELFORMAT_RGBA32, {255, 0, 255}, Coverage::AllOrNothing},
        {"all transparent", SDL_PIXELFORMAT_ARGB8888, {0, 0, 0}, Coverage::AllOrNothing},
        {"a soft edge after a hole", SDL_PIXELFORMAT_RGBA32, {0, 255, 128}, Coverage::Partial},
        {"nearly opaque", SDL_PIXELFORMAT_ARGB8888, {255, 254, 255}, Coverage::Partial},
    };
    for (const Case& c : cases) {
        const int w = static_cast<int>(c.alphas.size());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, 2, 32, c.format);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
        for (int x = 0; x < w; ++x) {  // the second row: the scan must reach past the first
            const SDL_Rect px{x, 1, 1, 1};
            SDL_FillRect(s, &px, SDL_MapRGBA(s->format, 10, 20, 30, c.alphas[x]));
        }
        EXPECT_EQ(coverageOf(s), c.coverage) << c.what;
        EXPECT_EQ(isOpaque(s), c.coverage == Coverage::Opaque) << c.what;
        SDL_FreeSurface(s);
    }
}

}  // namespace
