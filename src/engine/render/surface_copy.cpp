#include "engine/render/surface_copy.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {

bool copyOpaque(const SDL_Surface& from, SDL_Surface& to, const SDL_Rect& dst,
                const SDL_Rect& clip) {
    if (from.format->format != to.format->format || dst.w != from.w || dst.h != from.h ||
        SDL_MUSTLOCK(&from) || SDL_MUSTLOCK(&to))
        return false;
    const int x0 = std::max({dst.x, clip.x, 0});
    const int y0 = std::max({dst.y, clip.y, 0});
    const int x1 = std::min({dst.x + dst.w, clip.x + clip.w, to.w});
    const int y1 = std::min({dst.y + dst.h, clip.y + clip.h, to.h});
    if (x1 <= x0 || y1 <= y0) return true;
    const int bytes = from.format->BytesPerPixel;
    const auto rowBytes = static_cast<std::size_t>(x1 - x0) * bytes;
    const auto* src =
        static_cast<const Uint8*>(from.pixels) + (y0 - dst.y) * from.pitch + (x0 - dst.x) * bytes;
    auto* out = static_cast<Uint8*>(to.pixels) + y0 * to.pitch + x0 * bytes;
    for (int y = y0; y < y1; ++y, src += from.pitch, out += to.pitch)
        std::memcpy(out, src, rowBytes);
    return true;
}

}  // namespace engine
