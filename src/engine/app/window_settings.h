#pragma once
// The desktop window as the player last left it: fullscreen or not, and the windowed size and
// place. Kept in the preference file beside the game's own values, with the same checksums and
// atomic write, so saving it never costs another stored value.

#include <optional>

namespace engine {

class Prefs;

struct WindowSettings {
    bool fullscreen = false;
    int width = 0, height = 0;  // the windowed size
    std::optional<int> x, y;    // the windowed place; unset: centred
};

// What the preference file holds, each value checked: a size out of range falls back to
// `defaults`' size, a place is taken only with both coordinates.
WindowSettings loadWindowSettings(const Prefs& prefs, const WindowSettings& defaults);

// Writes every value in one go (nothing when nothing changed). False if the write failed.
bool saveWindowSettings(Prefs& prefs, const WindowSettings& settings);

}  // namespace engine
