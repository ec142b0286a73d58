/*
 * Classifies a surface by its alpha channel, scanning pixels until the answer is settled. A format
 * without an alpha mask is opaque without a scan, and a surface that cannot be locked gets the
 * cautious answer, Partial or false, so it isn't taken for opaque.
 */
#include "engine/render/surface_opacity.h"

#include <SDL.h>

#include <cstring>

namespace engine {

Coverage coverageOf(SDL_Surface* s) {
    const Uint32 mask = s->format->Amask;
    if (!mask) return Coverage::Opaque;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return Coverage::Partial;
    Coverage found = Coverage::Opaque;
    for (int y = 0; y < s->h && found != Coverage::Partial; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            Uint32 pixel = 0;
            std::memcpy(&pixel, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
            const Uint32 alpha = pixel & mask;
            if (alpha == mask) continue;
            // One in-between alpha settles the result: the break leaves the row and the outer
            // condition ends the scan.
            if (alpha != 0) {
                found = Coverage::Partial;
                break;
            }
            // Later opaque pixels don't undo this: alphas 255, 0, 255 give AllOrNothing.
            found = Coverage::AllOrNothing;
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return found;
}

bool isOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w && opaque; ++x) {
            Uint32 pixel = 0;
            std::memcpy(&pixel, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
            // The first pixel short of full alpha ends both loops.
            opaque = (pixel & s->format->Amask) == s->format->Amask;
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

}  // namespace engine
