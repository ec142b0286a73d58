/*
 * Copies pixels between surfaces of one format without blending. copyOpaque moves the whole
 * clipped rectangle, while copyRuns moves just the stretches that opaqueRuns found beforehand, so
 * those runs stay valid only as long as the picture's alpha does. Both copy functions return false
 * before writing a pixel, which leaves the caller free to draw another way.
 */
#include "engine/render/surface_copy.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {

bool copyOpaque(const SDL_Surface& from, SDL_Surface& to, const SDL_Rect& dst,
                const SDL_Rect& clip) {
    // There is no scaling or conversion here, and a surface that needs locking has no directly
    // usable pixels.
    if (from.format->format != to.format->format || dst.w != from.w || dst.h != from.h ||
        SDL_MUSTLOCK(&from) || SDL_MUSTLOCK(&to))
        return false;
    // The visible part is the overlap of dst, clip and the target. With dst.x = -3, a width of 10
    // and a wide clip starting at 0, columns 0 to 6 are written from source columns 3 to 9.
    const int x0 = std::max({dst.x, clip.x, 0});
    const int y0 = std::max({dst.y, clip.y, 0});
    const int x1 = std::min({dst.x + dst.w, clip.x + clip.w, to.w});
    const int y1 = std::min({dst.y + dst.h, clip.y + clip.h, to.h});
    // Nothing visible counts as done, so the caller has nothing left to draw.
    if (x1 <= x0 || y1 <= y0) return true;
    const int bytes = from.format->BytesPerPixel;
    const auto rowBytes = static_cast<std::size_t>(x1 - x0) * bytes;
    const auto* src =
        static_cast<const Uint8*>(from.pixels) + (y0 - dst.y) * from.pitch + (x0 - dst.x) * bytes;
    auto* out = static_cast<Uint8*>(to.pixels) + y0 * to.pitch + x0 * bytes;
    // Rows advance by each surface's own pitch, which can include padding and differ between the
    // two.
    for (int y = y0; y < y1; ++y, src += from.pitch, out += to.pitch)
        std::memcpy(out, src, rowBytes);
    return true;
}

bool copyRuns(const SDL_Surface& from, std::span<const OpaqueRun> runs, SDL_Surface& to,
              const SDL_Rect& dst, const SDL_Rect& clip) {
    if (from.format->format != to.format->format || dst.w != from.w || dst.h != from.h ||
        SDL_MUSTLOCK(&from) || SDL_MUSTLOCK(&to))
        return false;
    // Bounds are shifted into the picture's coordinates, in which runs are stored. With dst.x = 20
    // and clip.x = 25, x0 is 5, so a run [3, 9) copies picture columns 5 to 8 to output columns 25
    // to 28.
    const int x0 = std::max({dst.x, clip.x, 0}) - dst.x;
    const int y0 = std::max({dst.y, clip.y, 0}) - dst.y;
    const int x1 = std::min({dst.x + dst.w, clip.x + clip.w, to.w}) - dst.x;
    const int y1 = std::min({dst.y + dst.h, clip.y + clip.h, to.h}) - dst.y;
    const int bytes = from.format->BytesPerPixel;
    for (const OpaqueRun& run : runs) {
        if (run.y < y0 || run.y >= y1) continue;
        const int a = std::max<int>(run.x0, x0), b = std::min<int>(run.x1, x1);
        if (b <= a) continue;
        std::memcpy(
            static_cast<Uint8*>(to.pixels) + (dst.y + run.y) * to.pitch + (dst.x + a) * bytes,
            static_cast<const Uint8*>(from.pixels) + run.y * from.pitch + a * bytes,
            static_cast<std::size_t>(b - a) * bytes);
    }
    return true;
}

void opaqueRuns(SDL_Surface& s, std::vector<OpaqueRun>& out) {
    out.clear();
    const Uint32 mask = s.format->Amask;
    if (SDL_MUSTLOCK(&s) && SDL_LockSurface(&s) != 0) return;
    const int bytes = s.format->BytesPerPixel;
    for (int y = 0; y < s.h; ++y) {
        const auto* row = static_cast<const Uint8*>(s.pixels) + y * s.pitch;
        for (int x = 0; x < s.w;) {
            // Starting from zero keeps the unused bytes clear in formats of fewer than four bytes
            // per pixel.
            Uint32 pixel = 0;
            std::memcpy(&pixel, row + x * bytes, static_cast<std::size_t>(bytes));
            // Without an alpha mask every pixel counts as opaque, giving one run per row.
            if (mask && (pixel & mask) != mask) {
                ++x;
                continue;
            }
            const int start = x;
            for (++x; x < s.w; ++x) {
                std::memcpy(&pixel, row + x * bytes, static_cast<std::size_t>(bytes));
                if (mask && (pixel & mask) != mask) break;
            }
            // x has stopped one past the run, so the interval is half-open: alphas 0, 255, 255, 0,
            // 255 give [1, 3) and [4, 5).
            out.push_back({static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(start),
                           static_cast<std::uint16_t>(x)});
        }
    }
    if (SDL_MUSTLOCK(&s)) SDL_UnlockSurface(&s);
}

}  // namespace engine
