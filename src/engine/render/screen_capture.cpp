#include "engine/render/screen_capture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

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
    const std::string temporary = path + ".part";
    if (ok && IMG_SavePNG(shot, temporary.c_str()) != 0) {
        ok = false;
        error = "screen capture to " + path + ": cannot write " + temporary + " (" +
                SDL_GetError() + ")";
    }
    SDL_FreeSurface(shot);
    if (ok) {
        std::error_code ec;
        std::filesystem::rename(temporary, path, ec);
        if (ec) {
            ok = false;
            error = "screen capture to " + path + ": " + ec.message();
        }
    }
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

}  // namespace engine
