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

// A display's usable area (without panels and docks), in screen coordinates.
struct DisplayArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// The saved window fitted to the display it opens on: no larger than the usable area (a
// window saved on a larger display, or a hand-edited size, would cost memory for pixels no one
// sees), and a place moved so the whole window is on it. An unset place stays unset.
WindowSettings fitToDisplay(WindowSettings settings, const DisplayArea& area);

}  // namespace engine
