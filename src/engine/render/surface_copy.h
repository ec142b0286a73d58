#pragma once
// An opaque picture copied into the software renderer's output with memcpy, row by row. SDL
// 2.26 copies same-format rows eight bytes at a time unless both sides are 16-byte aligned
// (SDL_BlitCopy's MMX path), which made its row copy a third of a frame of play; the C library's
// memcpy moves the same bytes several times faster. The pixels are exactly SDL's own.

struct SDL_Rect;
struct SDL_Surface;

namespace engine {

// Copies all of `from` to `dst` (its size must be from's) on `to`, inside `clip` and `to`'s
// bounds. The two must share a pixel format; nothing is drawn (false) when they do not.
bool copyOpaque(const SDL_Surface& from, SDL_Surface& to, const SDL_Rect& dst,
                const SDL_Rect& clip);

}  // namespace engine
