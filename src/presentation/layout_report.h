#pragma once
// What the screen shows for fingers and eyes, in the window's points (origin top-left, y down):
// its orientation, the maze view, and every touch target. The browser test reads it through the
// page's probe; the desktop tests read it directly.

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "presentation/game_layout.h"

namespace engine {
class World;
}

namespace flagrunner {

struct TouchTarget {
    std::string name;     // the widget's object name
    engine::RectF rect;   // window points
    bool active = false;  // a press at its centre reaches it (nothing covers it)
};

struct LayoutReport {
    Orientation orientation = Orientation::Landscape;
    engine::Vec2 screen;                    // window points
    std::optional<engine::RectF> mazeView;  // window points; none outside the play scene
    std::vector<TouchTarget> targets;
    // Areas that take touches for a control without being drawn (the stick's zone); they lie
    // under the targets, so they are listed apart.
    std::vector<TouchTarget> zones;
};

// A slider's handle is listed after the slider, as a target of its own.
LayoutReport reportLayout(engine::World& world);

}  // namespace flagrunner
