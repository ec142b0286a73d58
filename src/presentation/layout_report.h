#pragma once
// What the screen shows for fingers and eyes, in the window's points (origin top-left, y down):
// its orientation, the maze view, the radar and its markers, the ad banner, every touch target,
// every text in sight, the title's logo and the panels. The browser test reads it through the
// page's probe, the desktop tests directly, and `flagrunner --layout-report FILE` writes it as JSON
// (layoutReportJson).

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
    std::string name;      // the widget's object name
    engine::RectF rect;    // window points
    bool active = false;   // a press at its centre reaches it (nothing covers it)
    std::string partOf{};  // a slider's handle: the slider it moves along
};

struct ShownText {
    std::string text;
    engine::RectF rect;      // where its lines fall, window points
    float letterHeight = 0;  // a capital letter's height, window points
};

struct LayoutReport {
    Orientation orientation = Orientation::Landscape;
    engine::Vec2 screen;                    // window points
    float unitsPerPoint = 1;                // layout (canvas) units per window point
    float cssPerPoint = 1;                  // CSS pixels (density-independent points) per point
    std::optional<engine::RectF> mazeView;  // window points; none outside the play scene
    std::optional<engine::RectF> radar;
    std::vector<TouchTarget> radarMarkers;  // those shown
    std::optional<engine::RectF> adBanner;  // when it shows
    std::vector<TouchTarget> targets;
    // Areas that take touches for a control without being drawn (the stick's zone); they lie
    // under the targets, so they are listed apart.
    std::vector<TouchTarget> zones;
    // Texts in sight: not empty, not transparent, not under a panel drawn over them.
    std::vector<ShownText> texts;
    // The title's logo, over the whole of its ride up and down; none outside the title.
    std::optional<engine::RectF> logo;
    // The main canvas's panels in sight: pictures that take presses for no button of theirs,
    // hiding what lies under them (the initials entry, the top ten).
    std::vector<TouchTarget> panels;
};

// A slider's handle is listed after the slider, as a target of its own.
LayoutReport reportLayout(engine::World& world);

// The report as JSON, each rectangle and height in layout units and in CSS pixels; `scene` names
// the scene open.
std::string layoutReportJson(const LayoutReport& report, const std::string& scene);

}  // namespace flagrunner
