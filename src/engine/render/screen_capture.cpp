/*
 * Reads a renderer's output into an RGB surface, encodes it as PNG in memory and passes the bytes
 * to writeWholeFile. Each step runs only if the one before it succeeded, so the error the caller
 * gets names the first failure. encodePng gives SDL_image a stream whose write callback appends to
 * the caller's string.
 */
#include "engine/render/screen_capture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/core/file_write.h"

namespace engine {

namespace {

// An SDL stream that appends what is written to a string: the picture is encoded in memory
// and written by FileWriter, which checks every write.
std::size_t appendToString(SDL_RWops* rw, const void* p, std::size_t size, std::size_t n) {
    static_cast<std::string*>(rw->hidden.unknown.data1)
        ->append(static_cast<const char*>(p), size * n);
    // SDL expects the number of objects written, not bytes; a smaller number would count as a
    // failed write.
    return n;
}

}  // namespace

bool encodePng(SDL_Surface* shot, std::string& png) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->hidden.unknown.data1 = &png;
    rw->write = appendToString;
    // The stream is write-only: size and seek report failure, and read yields nothing.
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, std::size_t, std::size_t) -> std::size_t { return 0; };
    // Closing frees just the stream, since the string belongs to the caller.
    rw->close = [](SDL_RWops* self) {
        SDL_FreeRW(self);
        return 0;
    };
    // The 1 makes SDL_image close the stream, so rw must not be touched or freed afterwards.
    return IMG_SavePNG_RW(shot, rw, 1) == 0;
}

bool captureToPng(SDL_Renderer* renderer, const std::string& path, std::string& error) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = "screen capture to " + path + ": no picture to read (" + SDL_GetError() + ")";
        return false;
    }
    // A screen has no transparency: three channels say so in the file.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) {
        error = "screen capture to " + path + ": " + SDL_GetError();
        return false;
    }
    // This has to happen before the frame is presented, as the back buffer's contents are
    // undefined after that.
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                   shot->pitch) == 0;
    if (!ok) error = "screen capture to " + path + ": cannot read pixels (" + SDL_GetError() + ")";
    std::string png;
    if (ok && !encodePng(shot, png)) {
        ok = false;
        error = "screen capture to " + path + ": cannot encode it (" + SDL_GetError() + ")";
    }
    SDL_FreeSurface(shot);
    std::string why;
    if (ok && !writeWholeFile(path, png, why)) {
        ok = false;
        error = "screen capture to " + path + ": " + why;
    }
    return ok;
}

}  // namespace engine
