#pragma once
// Where the front end's test fixtures live: a small assets folder of their own.

#include <string>

namespace fixtures {

inline std::string sourceRoot() {
    const std::string assets = FLAGRUNNER_SOURCE_ASSETS;
    return assets.substr(0, assets.find_last_of('/'));
}

inline std::string frontendAssets() {
    return sourceRoot() + "/tests/fixtures/frontend";
}

}  // namespace fixtures
