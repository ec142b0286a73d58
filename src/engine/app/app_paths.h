#pragma once
// Where the app finds its assets and keeps its data.

#include <string>

namespace engine {

inline constexpr const char* kDataDirVariable = "FLAGRUNNER_DATA_DIR";
inline constexpr const char* kOrganisation = "FlagRunner";
inline constexpr const char* kAppName = "FlagRunner";

// The assets folder: `option` if given; else an "assets" folder beside the executable (a
// shipped build); else the source tree's. No trailing slash.
std::string findAssetsRoot(const std::string& option, const std::string& executableDir);

// The data folder: `option` if given; else $FLAGRUNNER_DATA_DIR if set; else SDL's per-user
// preference folder. It is created if missing. Empty, with `error`, when that fails.
std::string findDataFolder(const std::string& option, std::string& error);

}  // namespace engine
