#pragma once
// Where the play scene's pieces go on a screen of a given shape: the maze view, the HUD, the
// radar, the touch controls and the panels over the maze. Everything is in canvas units (origin
// bottom-left, y up), where a unit is at least one density-independent point (Screen), so the
// sizes here are thumb and eye sizes on any screen.
//
// Landscape: the maze view on the left, the HUD panel on the right, the controls over the maze
// view's lower corners. Portrait: a compact HUD strip on top, the maze view across the full width
// below it, and a thumb zone at the bottom holding the controls and the radar.

#include "engine/assets/texture.h"
#include "engine/core/math.h"
#include "engine/render/screen.h"
#include "presentation/radar_marker.h"

namespace flagrunner {

enum class Orientation : unsigned char { Landscape, Portrait };

// Sizes of the touch controls at the default control size (scale 1), in canvas units.
inline constexpr float kStickSide = 168;         // the joystick's base, and the pad's square
inline constexpr float kPadButtonShare = 0.36f;  // of the pad's side, for each of its buttons
inline constexpr float kSmokeSide = 84;
inline constexpr float kGearSide = 60;
inline constexpr engine::Vec2 kControlCorner{30, 30};  // the stick's lower-left, from its area's
inline constexpr float kMinTouchTarget = 48;           // canvas units (CSS pixels on a phone)
// Text line heights: the font's capitals are 7/10 of a line, so a label's are at least 10 units
// (10 CSS px on a phone).
inline constexpr float kMinLabelHeight = 10 / 0.7f, kMinNumberHeight = 16;
// Round a fixed stick's base, a touch still takes the stick.
inline constexpr float kStickMargin = 24;
// A floating stick's zone: this share of the control area's width from the stick's side, and
// of the screen's height from the bottom.
inline constexpr float kStickZoneWidthShare = 0.5f, kStickZoneHeightShare = 0.6f;

// The radar's picture of the maze: kRadarUnitsPerCell a cell, a frame of eight units all round.
inline constexpr engine::Vec2 kRadarSize{32 * kRadarUnitsPerCell + 16,
                                         56 * kRadarUnitsPerCell + 16};

struct LayoutInput {
    engine::Vec2 canvas{1920, 1080};
    engine::Insets safeArea;     // canvas units
    float pixelsPerUnit = 1;     // output pixels per canvas unit, for text on whole pixels
    float controlScale = 1;      // the size slider's JoystickSize / 10
    bool floatingStick = false;  // the stick's zone: the left part of the screen, else its base
    bool leftHanded = false;     // the touch controls mirrored, the stick on the right
};

struct HudLayout {
    engine::RectF panel;  // the HUD's background: a side panel or a top strip
    engine::RectF highScoreLabel, highScore, scoreLabel, score, round;
    engine::RectF fuelGauge;  // where the gauge's frame goes; the gauge is scaled to fit it
    float fuelGaugeScale = 1;
    engine::RectF fuelLabel;  // empty: no label
    engine::RectF lives;      // the row of spare cars, icons from the left
    float lifeIconSide = 48;
    float labelSize = 20, numberSize = 30;  // text line heights
};

struct GameLayout {
    Orientation orientation = Orientation::Landscape;
    engine::RectF safe;      // the canvas less the safe-area insets
    engine::RectF mazeView;  // the camera's viewport
    float cellSize = 64;     // canvas units per maze cell: whole screen pixels an art pixel
    HudLayout hud;
    engine::RectF radar;  // the radar's panel, kRadarSize scaled to fit
    float radarScale = 1;
    engine::RectF controlArea;      // the stick and pad sit at kControlCorner from its lower-left
    bool controlsMirrored = false;  // ... or, left-handed, from its lower-right
    engine::RectF stick;            // the stick's base at rest
    engine::RectF stickZone;        // where a touch takes the stick
    engine::RectF smoke;
    engine::RectF gear;
    engine::RectF panelArea;  // where the menu and the message panels centre, and must fit
};

GameLayout computeGameLayout(const LayoutInput& in);

// A line height of at least `minimum` that puts a font pixel on whole output pixels, for a font
// whose lines are `fontLine` pixels tall.
float wholePixelLine(float minimum, float pixelsPerUnit, float fontLine = 10);

// The largest scale (at most `cap`) at which `size` fits inside `box`.
float fitScale(engine::Vec2 size, engine::Vec2 box, float cap = 1);

}  // namespace flagrunner
