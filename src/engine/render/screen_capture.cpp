#include "engine/render/screen_capture.h"

#include <SDL.h>

#include <string>

#include "engine/assets/png_file.h"
#include "engine/core/file_write.h"

namespace engine {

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
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                   shot->pitch) == 0;
    if (!ok) error = "screen capture to " + path + ": cannot read pixels (" + SDL_GetError() + ")";
    std::string png, why;
    if (ok && !encodePng(shot, png, why)) {
        ok = false;
        error = "screen capture to " + path + ": cannot encode it (" + why + ")";
    }
    SDL_FreeSurface(shot);
    if (ok && !writeWholeFile(path, png, why)) {
        ok = false;
        error = "screen capture to " + path + ": " + why;
    }
    return ok;
}

}  // namespace engine
