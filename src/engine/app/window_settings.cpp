/*
 * Stores the window's state as integer preferences, reads it back, and clamps it to a display.
 * Loading and saving share the same range checks, so a size or place that saving leaves out is
 * also one that loading ignores. Width and height stand or fall together, as do x and y, while
 * fullscreen is handled alone.
 */
#include "engine/app/window_settings.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/app/command_line.h"
#include "engine/core/prefs.h"

namespace engine {

namespace {

constexpr const char* kFullscreen = "WindowFullscreen";
constexpr const char* kWidth = "WindowWidth";
constexpr const char* kHeight = "WindowHeight";
constexpr const char* kX = "WindowX";
constexpr const char* kY = "WindowY";
// Far beyond any desktop, yet small enough that x + width never overflows.
constexpr int kMaxPlace = 1 << 20;

bool sizeInRange(int width, int height) {
    return width >= AppOptions::kMinWindowWidth && height >= AppOptions::kMinWindowHeight &&
           width <= AppOptions::kMaxWindowSide && height <= AppOptions::kMaxWindowSide;
}

// Negative places are valid, since a display can lie left of or above the main one. The limits
// themselves are excluded: 1048575 passes, 1048576 does not.
bool placeInRange(int v) {
    return v > -kMaxPlace && v < kMaxPlace;
}

}  // namespace

WindowSettings loadWindowSettings(const Prefs& prefs, const WindowSettings& defaults) {
    WindowSettings out = defaults;
    if (auto full = prefs.getInt(kFullscreen)) out.fullscreen = *full != 0;
    const auto width = prefs.getInt(kWidth), height = prefs.getInt(kHeight);
    if (width && height && sizeInRange(*width, *height)) {
        out.width = *width;
        out.height = *height;
    }
    const auto x = prefs.getInt(kX), y = prefs.getInt(kY);
    if (x && y && placeInRange(*x) && placeInRange(*y)) {
        out.x = x;
        out.y = y;
    }
    return out;
}

bool saveWindowSettings(Prefs& prefs, const WindowSettings& settings) {
    std::map<std::string, int> values{{kFullscreen, settings.fullscreen ? 1 : 0}};
    if (sizeInRange(settings.width, settings.height)) {
        values[kWidth] = settings.width;
        values[kHeight] = settings.height;
    }
    if (settings.x && settings.y && placeInRange(*settings.x) && placeInRange(*settings.y)) {
        values[kX] = *settings.x;
        values[kY] = *settings.y;
    }
    return prefs.setInts(values);
}

WindowSettings fitToDisplay(WindowSettings settings, const DisplayArea& area) {
    if (area.width <= 0 || area.height <= 0) return settings;  // nothing known: left as it is
    // The outer max wins: on an area narrower than the minimum, the window keeps the minimum width
    // and overhangs.
    settings.width = std::max(AppOptions::kMinWindowWidth, std::min(settings.width, area.width));
    settings.height =
        std::max(AppOptions::kMinWindowHeight, std::min(settings.height, area.height));
    if (settings.x && settings.y) {
        // Needs the width clamped above. With an area from 0 to 1920 and a fitted width of 800, a
        // saved x of 1500 becomes 1120.
        settings.x = std::max(area.x, std::min(*settings.x, area.x + area.width - settings.width));
        settings.y =
            std::max(area.y, std::min(*settings.y, area.y + area.height - settings.height));
    }
    return settings;
}

}  // namespace engine
