// Opaque copies written straight into the output: the pixels SDL's own blit writes, clipped the
// same way, and nothing at all between surfaces of different formats.
#include "engine/render/surface_copy.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

using namespace engine;

namespace {

SDL_Surface* patterned(int w, int h, Uint32 format, int seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const SDL_Rect px{x, y, 1, 1};
            SDL_FillRect(s, &px,
                         SDL_MapRGB(s->format, (x * 37 + seed) & 255, (y * 11) & 255, seed));
        }
    return s;
}

bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, a->w * 4) != 0)
            return false;
    return true;
}

TEST(SurfaceCopy, WritesWhatSdlsBlitWritesInsideTheClip) {
    struct Case {
        const char* what;
        SDL_Rect dst, clip;
    };
    const Case cases[] = {
        {"inside", {3, 2, 5, 4}, {0, 0, 16, 12}},
        {"over the left and top edges", {-2, -3, 5, 4}, {0, 0, 16, 12}},
        {"over the right and bottom edges", {13, 10, 5, 4}, {0, 0, 16, 12}},
        {"cut by the clip", {3, 2, 5, 4}, {5, 3, 2, 9}},
        {"outside the clip", {3, 2, 5, 4}, {9, 0, 7, 12}},
        {"off the surface", {20, 2, 5, 4}, {0, 0, 16, 12}},
    };
    SDL_Surface* from = patterned(5, 4, SDL_PIXELFORMAT_RGB888, 200);
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    for (const Case& c : cases) {
        SDL_Surface* ours = patterned(16, 12, SDL_PIXELFORMAT_RGB888, 7);
        SDL_Surface* sdls = patterned(16, 12, SDL_PIXELFORMAT_RGB888, 7);
        EXPECT_TRUE(copyOpaque(*from, *ours, c.dst, c.clip)) << c.what;
        SDL_SetClipRect(sdls, &c.clip);
        SDL_Rect dst = c.dst;
        SDL_BlitSurface(from, nullptr, sdls, &dst);
        EXPECT_TRUE(samePixels(ours, sdls)) << c.what;
        SDL_FreeSurface(ours);
        SDL_FreeSurface(sdls);
    }
    SDL_FreeSurface(from);
}

TEST(SurfaceCopy, RefusesAnotherFormatOrSize) {
    SDL_Surface* from = patterned(5, 4, SDL_PIXELFORMAT_ARGB8888, 200);
    SDL_Surface* to = patterned(16, 12, SDL_PIXELFORMAT_RGB888, 7);
    SDL_Surface* before = patterned(16, 12, SDL_PIXELFORMAT_RGB888, 7);
    EXPECT_FALSE(copyOpaque(*from, *to, {0, 0, 5, 4}, {0, 0, 16, 12}));
    SDL_Surface* same = patterned(5, 4, SDL_PIXELFORMAT_RGB888, 200);
    EXPECT_FALSE(copyOpaque(*same, *to, {0, 0, 6, 4}, {0, 0, 16, 12}));
    EXPECT_TRUE(samePixels(to, before));
    for (SDL_Surface* s : {from, to, before, same}) SDL_FreeSurface(s);
}

}  // namespace
