/*
 * Classifies the device by exact, case-sensitive platform names and by its screen's physical size.
 */
#include "platform/device.h"

#include <algorithm>
#include <cmath>

namespace flagrunner::platform {

bool isMobilePlatform(std::string_view platform) {
    return platform == "Android" || platform == "iOS";
}

bool isBrowserPlatform(std::string_view platform) {
    return platform == "Emscripten";
}

// For example, 1600 by 1200 pixels at 320 dpi is 5 by 3.75 inches, a 6.25 inch diagonal, so not a
// tablet.
bool isTablet(int widthPixels, int heightPixels, float dpi, std::string_view platform) {
    if (std::max(widthPixels, heightPixels) < kTabletMinPixels) return false;
    if (!isMobilePlatform(platform)) return false;
    const float w = static_cast<float>(widthPixels) / dpi;
    const float h = static_cast<float>(heightPixels) / dpi;
    return std::sqrt(w * w + h * h) >= kTabletMinDiagonalInches;
}

}  // namespace flagrunner::platform
