/*
 * Picks the assets folder from an ordered list of candidates, and finds or creates the folder for
 * saved data, which a separate check then tests by making a file in it. Failure is an empty string
 * or false with the reason in error; success leaves error untouched, so callers must judge by the
 * return value.
 */
#include "engine/app/app_paths.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Stops at one character so that the root "/" survives; "data//" becomes "data".
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

}  // namespace

// An option or environment value is the sole candidate, so a mistyped path gets reported instead
// of falling back to the folders near the executable.
std::vector<std::string> assetsCandidates(const AssetsSearch& search) {
    if (!search.option.empty()) return {withoutTrailingSlash(search.option)};
    if (!search.fromEnv.empty()) return {withoutTrailingSlash(search.fromEnv)};
    std::vector<std::string> out;
    if (!search.executableDir.empty()) {
        const fs::path exe(search.executableDir);
        out.push_back(withoutTrailingSlash((exe / "assets").generic_string()));
        // Normalising folds ".." by text alone: "/opt/bin" with "../share/x" gives "/opt/share/x".
        if (!search.installedRelative.empty())
            out.push_back(withoutTrailingSlash(
                (exe / search.installedRelative).lexically_normal().generic_string()));
    }
    return out;
}

std::string findAssetsRoot(const AssetsSearch& search, std::string& error) {
    const std::vector<std::string> candidates = assetsCandidates(search);
    std::string tried;
    for (const std::string& folder : candidates) {
        std::error_code ec;
        // With the error_code overload, a path that cannot be examined counts as not found instead
        // of throwing.
        if (fs::is_directory(folder, ec)) return folder;
        tried += (tried.empty() ? "'" : ", '") + folder + "'";
    }
    const char* how = !search.option.empty()    ? " (from --assets)"
                      : !search.fromEnv.empty() ? " (from $FLAGRUNNER_ASSETS)"
                                                : "";
    if (candidates.size() == 1)
        error = "assets folder " + tried + " not found" + how;
    else if (candidates.empty())
        error = "no assets folder: the executable's folder is unknown; give --assets DIR";
    else
        error = "no assets folder found; looked in " + tried +
                " (give --assets DIR or set FLAGRUNNER_ASSETS)";
    return {};
}

std::string findDataFolder(const std::string& option, std::string& error) {
    std::string folder = option;
    if (folder.empty()) {
        // A variable that is set but empty counts as unset.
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
    std::error_code made, ec;
    // The return value is no test, being false for a folder that already exists; is_directory
    // decides, and made only supplies the message.
    fs::create_directories(folder, made);
    if (fs::is_directory(folder, ec)) return folder;
    // symlink_status does not follow links, so a dangling link is reported as something in the
    // way.
    if (fs::exists(fs::symlink_status(folder, ec)))
        error = "data folder " + folder + " is not a folder";
    else
        error = "cannot create the data folder " + folder + " (" +
                (made ? made.message() : std::string("not made")) + ")";
    return {};
}

bool dataFolderUsable(const std::string& folder, std::string& error) {
    // Writing is the only sure test: permissions, a read-only mount and /proc all refuse it.
    const std::string probe = folder + "/.write-test";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "data folder " + folder + " cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace engine
