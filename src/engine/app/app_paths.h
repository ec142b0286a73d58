#pragma once
// Where the app finds its assets and keeps its data.

#include <string>
#include <vector>

namespace engine {

inline constexpr const char* kDataDirVariable = "FLAGRUNNER_DATA_DIR";
inline constexpr const char* kAssetsVariable = "FLAGRUNNER_ASSETS";
inline constexpr const char* kOrganisation = "FlagRunner";
inline constexpr const char* kAppName = "FlagRunner";

struct AssetsSearch {
    std::string option;         // --assets, or empty
    std::string fromEnv;        // $FLAGRUNNER_ASSETS, or empty
    std::string executableDir;  // the folder of the running executable, or empty if unknown
    // The installed data folder relative to the executable's folder ("../share/flagrunner").
    std::string installedRelative;
};

// The folders to look in, in order: --assets alone if given; else $FLAGRUNNER_ASSETS alone if
// set (a folder the user names is not second-guessed); else "assets" beside the executable (a
// build tree or an unpacked archive), then the installed data folder. No trailing slashes.
std::vector<std::string> assetsCandidates(const AssetsSearch& search);

// The first candidate that is a folder; empty, with `error` listing every place tried, if none.
std::string findAssetsRoot(const AssetsSearch& search, std::string& error);

// The data folder: `option` if given; else $FLAGRUNNER_DATA_DIR if set; else SDL's per-user
// preference folder. It is created if missing. Empty, with `error`, when that fails.
std::string findDataFolder(const std::string& option, std::string& error);

// Whether a file can be made in `folder`; false with the reason (a folder of mode 000, a
// read-only disk, /proc) in `error` otherwise.
bool dataFolderUsable(const std::string& folder, std::string& error);

}  // namespace engine
