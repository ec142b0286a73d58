// Opaque copies written straight into the output: the pixels SDL's own blit writes, clipped the
// same way, and nothing at all between surfaces of different formats. Pictures with holes copy
// only their opaque runs, which is what SDL's blend leaves.
#include "engine/render/surface_copy.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace engine;

namespace {

// Colours each pixel from its position: red steps by 37 a column (mod 256) and green by 11 a row,
// so no two pixels of these small surfaces match and a copy that is off by one shows. Blue is the
// seed, which tells source from destination. Equal arguments give equal pictures; the caller frees
// the surface.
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

// Compares row by row, since the pitch may exceed the w * 4 bytes of pixels. The size is taken
// from a, so b must be at least as large, and both must use 4 bytes a pixel. The unused byte of
// RGB888 is compared too.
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
    // Worked through: at (-2, -3) only source columns 2 to 4 of row 3 land, at (0, 0); at (13, 10)
    // a 3 x 2 corner fits; the cutting clip leaves x 5 to 6, y 3 to 5. The last two cases write
    // nothing, yet copyOpaque must still return true.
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
        // SDL writes the clipped rectangle back through this pointer, so it gets a copy.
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
    // Same format, but a 6-wide destination for a 5-wide source: a copy does not scale.
    EXPECT_FALSE(copyOpaque(*same, *to, {0, 0, 6, 4}, {0, 0, 16, 12}));
    EXPECT_TRUE(samePixels(to, before));
    for (SDL_Surface* s : {from, to, before, same}) SDL_FreeSurface(s);
}

TEST(SurfaceCopy, OpaqueRunsDrawWhatBlendingAPictureWithHolesDraws) {
    // A 6 x 3 picture: holes at a row's start, middle and end, a row with none, a row all hole.
    const char* rows[] = {"..##.#", "######", "......"};
    SDL_Surface* argb = patterned(6, 3, SDL_PIXELFORMAT_ARGB8888, 90);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            if (rows[y][x] == '.') {
                // The holes keep a colour of their own, so one copied by mistake would show in the
                // output.
                const SDL_Rect px{x, y, 1, 1};
                SDL_FillRect(argb, &px, SDL_MapRGBA(argb->format, 1, 2, 3, 0));
            }
    std::vector<OpaqueRun> runs;
    opaqueRuns(*argb, runs);
    // Row 0 gives [2, 4) and [5, 6), row 1 gives [0, 6), row 2 none; x1 is exclusive.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].x0, 2);
    EXPECT_EQ(runs[0].x1, 4);
    EXPECT_EQ(runs[1].y, 0);
    EXPECT_EQ(runs[2].x1, 6);

    // RGB888 has no alpha, so from here only the runs tell where the holes are.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(argb, SDL_PIXELFORMAT_RGB888, 0);
    SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_BLEND);
    // With the picture at x = 2, the second clip keeps row 0's first run whole, drops its second
    // at x = 7, and cuts row 1 at both ends.
    for (const SDL_Rect clip : {SDL_Rect{0, 0, 16, 12}, SDL_Rect{4, 0, 3, 12}}) {
        SDL_Surface* ours = patterned(16, 12, SDL_PIXELFORMAT_RGB888, 7);
        SDL_Surface* sdls = patterned(16, 12, SDL_PIXELFORMAT_RGB888, 7);
        EXPECT_TRUE(copyRuns(*copy, runs, *ours, {2, 5, 6, 3}, clip));
        SDL_SetClipRect(sdls, &clip);
        SDL_Rect dst{2, 5, 6, 3};
        SDL_BlitSurface(argb, nullptr, sdls, &dst);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                Uint8 r1, g1, b1, r2, g2, b2;
                const auto at = [&](SDL_Surface* s) {
                    Uint32 v = 0;
                    std::memcpy(&v, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
                    return v;
                };
                // Only colour is compared, so the unused fourth byte may differ, which samePixels
                // would not allow.
                SDL_GetRGB(at(ours), ours->format, &r1, &g1, &b1);
                SDL_GetRGB(at(sdls), sdls->format, &r2, &g2, &b2);
                EXPECT_TRUE(r1 == r2 && g1 == g2 && b1 == b2) << "at " << x << ", " << y;
            }
        SDL_FreeSurface(ours);
        SDL_FreeSurface(sdls);
    }
    SDL_FreeSurface(copy);
    SDL_FreeSurface(argb);
}

}  // namespace
