/*
 * Gathers facts about SDL, its drivers, the renderer and the two folders into ready-made lines of
 * text, with "none" for whatever is absent.
 */
#include "engine/app/system_report.h"

#include <SDL.h>

namespace engine {

namespace {

std::string versionText(const SDL_version& v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

std::string orNone(const char* text) {
    return text && *text ? text : "none";
}

}  // namespace

std::vector<std::string> systemReport(SDL_Renderer* renderer, const std::string& dataFolder,
                                      const std::string& assetsFolder) {
    // `linked` is the library running now, `built` the headers compiled against; the two can
    // differ.
    SDL_version linked, built;
    SDL_GetVersion(&linked);
    SDL_VERSION(&built);
    SDL_RendererInfo info{};
    // info.name is read only when this is true; otherwise it may still be null, which std::string
    // cannot take.
    const bool drawing = renderer && SDL_GetRendererInfo(renderer, &info) == 0;
    return {
        "SDL: " + versionText(linked) + " (built with " + versionText(built) + ")",
        "video driver: " + orNone(SDL_GetCurrentVideoDriver()),
        "audio driver: " + orNone(SDL_GetCurrentAudioDriver()),
        "renderer: " + (drawing ? std::string(info.name) : "none"),
        "data folder: " + (dataFolder.empty() ? "none" : dataFolder),
        "assets folder: " + (assetsFolder.empty() ? "none" : assetsFolder),
    };
}

}  // namespace engine
