#pragma once
// Opaque pictures copied into the software renderer's output with memcpy, row by row. SDL
// 2.26 copies same-format rows eight bytes at a time unless both sides are 16-byte aligned
// (SDL_BlitCopy's MMX path), which made its row copy a third of a frame of play; the C library's
// memcpy moves the same bytes several times faster. The pixels are exactly SDL's own.

#include <cstdint>
#include <span>
#include <vector>

struct SDL_Rect;
struct SDL_Surface;

namespace engine {

// A row's stretch of fully opaque pixels, [x0, x1) on row y.
struct OpaqueRun {
    std::uint16_t y, x0, x1;
};

// Copies all of `from` to `dst` (its size must be from's) on `to`, inside `clip` and `to`'s
// bounds. The two must share a pixel format; nothing is drawn (false) when they do not.
bool copyOpaque(const SDL_Surface& from, SDL_Surface& to, const SDL_Rect& dst,
                const SDL_Rect& clip);

// The same for a picture whose pixels are each fully opaque or fully transparent (text, icons):
// only its opaque runs are copied, which is what blending it would leave. `runs` come from
// opaqueRuns of the picture with its alpha channel.
bool copyRuns(const SDL_Surface& from, std::span<const OpaqueRun> runs, SDL_Surface& to,
              const SDL_Rect& dst, const SDL_Rect& clip);
// The opaque runs of `surface` (which has an alpha channel), row by row.
void opaqueRuns(SDL_Surface& surface, std::vector<OpaqueRun>& out);

}  // namespace engine
