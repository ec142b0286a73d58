#pragma once
// Facts about the device that the controls' defaults depend on.

#include <string_view>

namespace flagrunner::platform {

inline constexpr int kTabletMinPixels = 800;  // on the longer side
inline constexpr float kTabletMinDiagonalInches = 6.5f;

// Whether a screen counts as a tablet: a phone or tablet system, at least 800 pixels on the
// longer side and a diagonal of at least 6.5 inches. A screen that reports no dpi has an
// unbounded diagonal, so a large enough one counts.
bool isTablet(int widthPixels, int heightPixels, float dpi, std::string_view platform);

bool isMobilePlatform(std::string_view platform);
// Whether the game runs in a web page (SDL's name for the platform there).
bool isBrowserPlatform(std::string_view platform);

}  // namespace flagrunner::platform
