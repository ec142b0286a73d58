#include "engine/app/app_paths.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

}  // namespace

std::string findAssetsRoot(const std::string& option, const std::string& executableDir) {
    if (!option.empty()) return withoutTrailingSlash(option);
    if (!executableDir.empty()) {
        std::error_code ec;
        const fs::path beside = fs::path(executableDir) / "assets";
        if (fs::is_directory(beside, ec)) return withoutTrailingSlash(beside.generic_string());
    }
    return FLAGRUNNER_SOURCE_ASSETS;
}

std::string findDataFolder(const std::string& option, std::string& error) {
    std::string folder = option;
    if (folder.empty()) {
        if (const char* fromEnv = std::getenv(kDataDirVariable); fromEnv && *fromEnv)
            folder = fromEnv;
    }
    if (folder.empty()) {
        char* pref = SDL_GetPrefPath(kOrganisation, kAppName);  // creates it
        if (!pref) {
            error = std::string("no folder for saved data: ") + SDL_GetError();
            return {};
        }
        folder = pref;
        SDL_free(pref);
    }
    folder = withoutTrailingSlash(folder);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        error = "cannot create the data folder " + folder + (ec ? " (" + ec.message() + ")" : "");
        return {};
    }
    return folder;
}

}  // namespace engine
