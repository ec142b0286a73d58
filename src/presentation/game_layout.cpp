#include "presentation/game_layout.h"

#include <algorithm>
#include <cmath>

#include "presentation/art_scale.h"

namespace flagrunner {

namespace {
using engine::RectF;
using engine::Vec2;

constexpr float kGap = 12;
constexpr float kCellsAcrossAtLeast = 13;     // portrait: the view's width in cells, at most
constexpr float kCellsHighAtLeast = 16.875f;  // landscape: the view's height in cells, at most
constexpr float kHudShare = 0.22f;            // of the width, for the landscape panel
constexpr float kMinHudWidth = 150, kMaxHudWidth = 300;
constexpr float kRoomyHeight = 540;  // from here the landscape HUD uses its large text
constexpr float kLargeLabel = 20, kLargeNumber = 30;
constexpr Vec2 kFuelFrame{260, 36};
constexpr int kLifeIcons = 6;
constexpr float kMaxLifeIcon = 32;
constexpr float kMinRadarWidth = 40;  // narrower than this, the thumb zone gives the radar up
// The font's widths (its pixels) of the portrait strip's widest texts, and its line height.
constexpr float kHighScoreLabelPixels = 61, kScoreLabelPixels = 39;  // HI-SCORE, SCORE
constexpr float kRoundPixels = 59;                                   // ROUND 16
constexpr float kNumberPixels = 47;                                  // six digits
constexpr float kFontLine = 10;
// Portrait: of the screen's height the maze view keeps, the controls overlapping it if they must.
constexpr float kMinMazeShare = 0.56f;

float top(const RectF& r) {
    return r.y + r.h;
}
float right(const RectF& r) {
    return r.x + r.w;
}
RectF nonNegative(RectF r) {
    r.w = std::max(r.w, 0.0f);
    r.h = std::max(r.h, 0.0f);
    return r;
}

// A rectangle of `size` centred in `box`.
RectF centred(Vec2 size, const RectF& box) {
    return {box.x + (box.w - size.x) / 2, box.y + (box.h - size.y) / 2, size.x, size.y};
}

// Near the size that shows the cells wanted, at a whole-pixel scale of the art.
float cellSizeFor(const RectF& view, float pixelsPerUnit) {
    const float wanted =
        std::max(0.0f, std::min(view.w / kCellsAcrossAtLeast, view.h / kCellsHighAtLeast));
    return wholePixelCellSize(wanted, pixelsPerUnit);
}

void placeRadar(GameLayout& out, const RectF& box) {
    out.radarScale = fitScale(kRadarSize, {box.w, box.h});
    const Vec2 size{kRadarSize.x * out.radarScale, kRadarSize.y * out.radarScale};
    out.radar = centred(size, box);
}

void landscape(const LayoutInput& in, GameLayout& out) {
    const RectF& safe = out.safe;
    const float cs = in.controlScale;
    const float hudWidth = std::clamp(safe.w * kHudShare, kMinHudWidth, kMaxHudWidth);
    HudLayout& hud = out.hud;
    hud.panel = nonNegative({right(safe) - hudWidth, safe.y, hudWidth, safe.h});
    out.mazeView = nonNegative({safe.x, safe.y, safe.w - hudWidth, safe.h});
    if (safe.h >= kRoomyHeight) {
        hud.labelSize = std::max(hud.labelSize, wholePixelLine(kLargeLabel, in.pixelsPerUnit));
        hud.numberSize = std::max(hud.numberSize, wholePixelLine(kLargeNumber, in.pixelsPerUnit));
    }

    const float pad = kGap, inner = std::max(0.0f, hudWidth - 2 * pad);
    const float x = hud.panel.x + pad;
    float y = top(hud.panel) - pad;
    auto line = [&](float height, float gapAfter) {
        y -= height;
        const RectF r{x, y, inner, height};
        y -= gapAfter;
        return r;
    };
    hud.highScoreLabel = line(hud.labelSize, 0);
    hud.highScore = line(hud.numberSize, pad / 2);
    hud.scoreLabel = line(hud.labelSize, 0);
    hud.score = line(hud.numberSize, pad / 2);
    hud.round = line(hud.numberSize, pad / 2);
    hud.fuelGaugeScale = inner / kFuelFrame.x;
    hud.fuelGauge = line(kFuelFrame.y * hud.fuelGaugeScale, 0);
    hud.fuelLabel = line(hud.labelSize, pad / 2);
    hud.lifeIconSide = std::min(kMaxLifeIcon, inner / kLifeIcons);
    hud.lives = line(hud.lifeIconSide, pad);
    placeRadar(out, nonNegative({x, hud.panel.y + pad, inner, y - hud.panel.y - pad}));

    const RectF& view = out.mazeView;
    out.cellSize = cellSizeFor(view, in.pixelsPerUnit);
    out.controlArea = view;
    const float stick = kStickSide * cs, smoke = kSmokeSide * cs, gear = kGearSide * cs;
    out.smoke = {right(view) - kControlCorner.x - smoke,
                 view.y + kControlCorner.y + (stick - smoke) / 2, smoke, smoke};
    out.gear = {view.x + kGap, top(view) - kGap - gear, gear, gear};
    out.panelArea = safe;  // the game is paused under the menu: it may cover the HUD
}

void portrait(const LayoutInput& in, GameLayout& out) {
    const RectF& safe = out.safe;
    const float cs = in.controlScale;
    const float stick = kStickSide * cs, smoke = kSmokeSide * cs, gear = kGearSide * cs;
    HudLayout& hud = out.hud;

    // The strip: the gear, then three columns (high score, score, round over the fuel gauge),
    // the spare cars under the first two; where the three do not fit side by side, the round
    // and the gauge go beside the spare cars, under the two scores.
    const float pad = kGap / 2;
    hud.lifeIconSide = hud.numberSize;
    const float ls = hud.labelSize / kFontLine, ns = hud.numberSize / kFontLine;
    const float highW = std::max(kHighScoreLabelPixels * ls, kNumberPixels * ns);
    const float scoreW = std::max(kScoreLabelPixels * ls, kNumberPixels * ns);
    const float roundW = kRoundPixels * ns;
    const float left = safe.x + pad + gear + kGap;
    const float width = std::max(0.0f, right(safe) - pad - left);
    const bool threeColumns = highW + scoreW + roundW + 2 * pad <= width;
    const float scoresBlock = hud.labelSize + hud.numberSize;
    const float roundBlock = hud.numberSize + pad + hud.numberSize;  // the round over the gauge
    const float textBlock =
        pad +
        (threeColumns ? std::max(scoresBlock + pad + hud.lifeIconSide, roundBlock)
                      : scoresBlock + pad + std::max(hud.lifeIconSide, roundBlock)) +
        pad;
    const float stripHeight = std::max(textBlock, gear + 2 * pad);
    hud.panel = nonNegative({safe.x, top(safe) - stripHeight, safe.w, stripHeight});
    out.gear = {safe.x + pad, top(hud.panel) - (stripHeight + gear) / 2, gear, gear};
    // The columns share what is left over in proportion to their widths.
    const float spare = threeColumns ? (width - highW - scoreW - roundW) / 3
                                     : std::max(0.0f, width - highW - scoreW) / 2;
    const float highCol = highW + spare, scoreCol = scoreW + spare;
    const float labelY = top(hud.panel) - pad - hud.labelSize;
    const float numberY = labelY - hud.numberSize;
    hud.highScoreLabel = {left, labelY, highCol, hud.labelSize};
    hud.highScore = {left, numberY, highCol, hud.numberSize};
    hud.scoreLabel = {left + highCol, labelY, scoreCol, hud.labelSize};
    hud.score = {left + highCol, numberY, scoreCol, hud.numberSize};
    const float livesY = numberY - pad - hud.lifeIconSide;
    // The round (a number, so at the numbers' size) over the fuel gauge.
    RectF roundBox =
        threeColumns
            ? RectF{left + highCol + scoreCol, top(hud.panel) - pad - roundBlock,
                    width - highCol - scoreCol, roundBlock}
            : RectF{left + highCol, numberY - pad - roundBlock, width - highCol, roundBlock};
    hud.round = {roundBox.x, top(roundBox) - hud.numberSize, roundBox.w, hud.numberSize};
    hud.fuelGaugeScale = std::min(roundBox.w / kFuelFrame.x, hud.numberSize / kFuelFrame.y);
    const Vec2 gauge{kFuelFrame.x * hud.fuelGaugeScale, kFuelFrame.y * hud.fuelGaugeScale};
    hud.fuelGauge = centred(gauge, {roundBox.x, roundBox.y, roundBox.w, hud.numberSize});
    hud.fuelLabel = {};
    hud.lives = {left, livesY, threeColumns ? highCol + scoreCol : highCol, hud.lifeIconSide};

    // The thumb zone: the stick at the lower left, smoke at the lower right, the radar between.
    const float zoneHeight = kControlCorner.y + stick + kGap;
    const float below = hud.panel.y - safe.y;
    const float viewHeight =
        std::max(below - zoneHeight, std::min(below, in.canvas.y * kMinMazeShare));
    out.mazeView = nonNegative({safe.x, hud.panel.y - viewHeight, safe.w, viewHeight});
    out.cellSize = cellSizeFor(out.mazeView, in.pixelsPerUnit);
    out.controlArea = nonNegative({safe.x, safe.y, safe.w, zoneHeight});
    out.smoke = {right(safe) - kControlCorner.x - smoke,
                 safe.y + kControlCorner.y + (stick - smoke) / 2, smoke, smoke};
    const float stickRight = safe.x + kControlCorner.x + stick + kGap;
    const float between = out.smoke.x - kGap - stickRight;
    const float zoneRoom = out.mazeView.y - safe.y - 2 * kGap;
    if (between >= kMinRadarWidth) {
        placeRadar(out, {stickRight, safe.y + kGap, between, zoneRoom});
    } else {
        // Large controls leave no room between them: the radar takes the smoke button's place
        // beside the stick, and the smoke button goes above it, over the maze view's corner.
        placeRadar(out, {stickRight, safe.y + kGap, right(safe) - kGap - stickRight, zoneRoom});
        out.smoke = {right(safe) - kControlCorner.x - smoke, out.mazeView.y + kGap, smoke, smoke};
    }
    out.panelArea = safe;  // the game is paused under the menu: it may cover the HUD
}

// The stick's rest and its zone; left-handed, the controls change sides.
void placeStick(const LayoutInput& in, GameLayout& out) {
    const RectF& area = out.controlArea;
    const float side = kStickSide * in.controlScale;
    out.stick = {area.x + kControlCorner.x, area.y + kControlCorner.y, side, side};
    const float m = kStickMargin;
    out.stickZone = {out.stick.x - m, out.stick.y - m, side + 2 * m, side + 2 * m};
    if (in.floatingStick) {
        const float topOfZone =
            std::max(top(out.stickZone), out.safe.y + out.safe.h * kStickZoneHeightShare);
        out.stickZone = {area.x, area.y, std::max(area.w * kStickZoneWidthShare, out.stick.w),
                         std::min(topOfZone, top(out.safe)) - area.y};
        if (out.orientation == Orientation::Portrait)  // below the HUD strip, clear of smoke
            out.stickZone.w = std::min(out.stickZone.w, out.smoke.x - kGap - area.x);
    }
    out.stickZone = nonNegative(out.stickZone);
    out.controlsMirrored = in.leftHanded;
    if (!in.leftHanded) return;
    auto mirror = [&](RectF& r) { r.x = 2 * area.x + area.w - r.x - r.w; };
    mirror(out.stick);
    mirror(out.stickZone);
    mirror(out.smoke);
    if (out.orientation == Orientation::Portrait && out.radar.y < out.mazeView.y) mirror(out.radar);
}

}  // namespace

float wholePixelLine(float minimum, float pixelsPerUnit, float fontLine) {
    if (!(pixelsPerUnit > 0) || !(fontLine > 0)) return minimum;
    const float pixelsPerFontPixel = std::ceil(minimum / fontLine * pixelsPerUnit);
    return pixelsPerFontPixel / pixelsPerUnit * fontLine;
}

float fitScale(Vec2 size, Vec2 box, float cap) {
    if (!(size.x > 0) || !(size.y > 0)) return 0;
    return std::clamp(std::min(box.x / size.x, box.y / size.y), 0.0f, cap);
}

GameLayout computeGameLayout(const LayoutInput& in) {
    GameLayout out;
    const engine::Insets& s = in.safeArea;
    out.safe = nonNegative(
        {s.left, s.bottom, in.canvas.x - s.left - s.right, in.canvas.y - s.top - s.bottom});
    out.orientation = in.canvas.y > in.canvas.x ? Orientation::Portrait : Orientation::Landscape;
    out.hud.labelSize = wholePixelLine(kMinLabelHeight, in.pixelsPerUnit);
    out.hud.numberSize = wholePixelLine(kMinNumberHeight, in.pixelsPerUnit);
    if (out.orientation == Orientation::Portrait)
        portrait(in, out);
    else
        landscape(in, out);
    placeStick(in, out);
    return out;
}

}  // namespace flagrunner
