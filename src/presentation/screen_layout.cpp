/*
 * Turns one measurement of the screen and the play options into places and sizes for the camera,
 * HUD, controls and panels. The measurement is repeated each frame, but apply() runs from update()
 * only when it differs from the one last laid out. apply() stores both the input and the computed
 * layout first, because the three place functions read them from the members. Rectangles are in
 * canvas units, and a child's position is its rectangle's corner minus its parent's.
 */
#include "presentation/screen_layout.h"

#include <algorithm>
#include <cmath>

#include "controls/play_options.h"
#include "controls/settings_menu_layout.h"
#include "controls/ui.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/joystick_control.h"
#include "presentation/radar_marker.h"

namespace flagrunner {

namespace {
using engine::RectF;
using engine::Vec2;

constexpr float kLifeSpacing = 1.25f;  // icon sides from one spare car to the next
constexpr float kPanelShare = 0.92f;   // of the maze view a message panel may cover
// Keeps a panel from growing past three quarters of its built size on a large maze view.
constexpr float kMaxPanelScale = 0.75f;
constexpr float kMarkerPixels = 8;                 // a radar marker's picture
constexpr float kMarkerUnits = 2 * kMarkerPixels;  // as built, on the radar's own scale
constexpr float kMinMarkerSide = 9;                // units: more than 8 CSS px anywhere

// Decides whether update() lays out again, so an input missing from this comparison could change
// without the screen following.
bool operator==(const LayoutInput& a, const LayoutInput& b) {
    return a.canvas.x == b.canvas.x && a.canvas.y == b.canvas.y && a.safeArea == b.safeArea &&
           a.pixelsPerUnit == b.pixelsPerUnit && a.controlScale == b.controlScale &&
           a.floatingStick == b.floatingStick && a.leftHanded == b.leftHanded;
}

engine::RectTransform* rectOf(engine::GameObject* o) {
    return o ? o->getComponent<engine::RectTransform>() : nullptr;
}

void placeText(engine::Text* text, const RectF& rect, float size, const RectF& parent) {
    if (!text) return;
    text->fontSize = size;
    if (auto* r = rectOf(&text->gameObject())) placeAt(*r, rect, parent);
}

// Centres a widget of its own size on `box`'s centre, scaled to fit inside it.
void centreScaled(engine::GameObject* o, const RectF& box, float share, float cap) {
    auto* r = rectOf(o);
    if (!r) return;
    const Vec2 size = r->size();
    // With a share of 0.92, a box of 1500 by 1080 leaves 1380 by 993.6 for the widget.
    const float scale = fitScale(size, {box.w * share, box.h * share}, cap);
    r->setAnchors({0, 0});
    r->setPivot({0.5f, 0.5f});
    // The box's centre is used without subtracting a parent's corner, so the parent's lower-left
    // corner has to lie at the canvas origin.
    r->anchoredPosition = {box.x + box.w / 2, box.y + box.h / 2};
    r->localScale = {scale, scale};
}
}  // namespace

void placeAt(engine::RectTransform& widget, const RectF& rect, const RectF& parentRect) {
    widget.setAnchors({0, 0});
    widget.setPivot({0, 0});
    widget.localScale = {1, 1};
    // A rectangle at (130, 70) in a parent at (100, 50) lands at (30, 20). The scale was reset
    // above, so a caller wanting another one must set it after this call.
    widget.anchoredPosition = {rect.x - parentRect.x, rect.y - parentRect.y};
    widget.setSize(rect.w, rect.h);
}

void ScreenLayout::start() {
    apply();
}

void ScreenLayout::update() {
    if (!laidOut_ || !(measure() == last_)) apply();
}

LayoutInput ScreenLayout::measure() const {
    LayoutInput in;
    if (const auto* screen = world().service<engine::Screen>()) {
        in.canvas = screen->canvasSize;
        in.safeArea = screen->canvasSafeArea();
        const float ppu = screen->pixelLetterbox().scale;
        // placeHud() divides by this value, so a scale of zero or less becomes 1.
        in.pixelsPerUnit = ppu > 0 ? ppu : 1;
    } else {
        in.canvas = engine::Canvas::kReferenceSize;
    }
    if (const UI* ui = UI::control.get()) in.controlScale = ui->JoystickSize / 10;
    in.floatingStick = playOptions().floatingStick;
    in.leftHanded = playOptions().leftHanded;
    return in;
}

void ScreenLayout::apply() {
    last_ = measure();
    layout_ = computeGameLayout(last_);
    laidOut_ = true;
    if (camera) {
        camera->fillCanvas = false;
        camera->viewport = layout_.mazeView;
        // The orthographic size is half the view's height in cells: 1080 units at 60 a cell show
        // 18 cells, giving 9. Without a cell size the camera keeps the size it had.
        if (layout_.cellSize > 0)
            camera->orthographicSize = layout_.mazeView.h / layout_.cellSize / 2;
    }
    placeHud();
    placeControls();
    placePanels();
}

void ScreenLayout::placeHud() {
    const HudLayout& hud = layout_.hud;
    auto* panel = rectOf(hudPanel);
    // The pieces below are placed relative to the panel, so without it none of them moves, the
    // radar included.
    if (!panel) return;
    const RectF canvas{0, 0, last_.canvas.x, last_.canvas.y};
    placeAt(*panel, hud.panel, canvas);
    const RectF& p = hud.panel;
    placeText(highScoreLabel, hud.highScoreLabel, hud.labelSize, p);
    placeText(highScore, hud.highScore, hud.numberSize, p);
    placeText(scoreLabel, hud.scoreLabel, hud.labelSize, p);
    placeText(score, hud.score, hud.numberSize, p);
    placeText(round, hud.round, hud.numberSize, p);
    if (fuelLabel) {
        // Zero height means this layout has no fuel label. The object is switched back on when a
        // later layout gives it height.
        fuelLabel->gameObject().setActive(hud.fuelLabel.h > 0);
        if (hud.fuelLabel.h > 0) placeText(fuelLabel, hud.fuelLabel, hud.labelSize, p);
    }
    if (auto* gauge = rectOf(fuelGauge)) {
        // The gauge is scaled whole from its built size, so placeAt(), which sets the size and
        // resets the scale, does not fit here.
        gauge->setAnchors({0, 0});
        gauge->setPivot({0, 0});
        gauge->anchoredPosition = {hud.fuelGauge.x - p.x, hud.fuelGauge.y - p.y};
        gauge->localScale = {hud.fuelGaugeScale, hud.fuelGaugeScale};
    }
    // At least 1, so that an empty list does not divide by zero.
    const float count = static_cast<float>(std::max<std::size_t>(lives.size(), 1));
    // Icons shrink when the row is too narrow: five in 300 units get 300 / (5 * 1.25) = 48 each,
    // even if the layout allows 60.
    const float side = std::min(hud.lifeIconSide, hud.lives.w / (count * kLifeSpacing));
    for (std::size_t i = 0; i < lives.size(); ++i)
        if (auto* r = rectOf(lives[i]))
            placeAt(*r,
                    {hud.lives.x + static_cast<float>(i) * side * kLifeSpacing,
                     hud.lives.y + (hud.lives.h - side) / 2, side, side},
                    p);
    if (auto* r = rectOf(radar)) {
        // The pivot is the world origin's place on the radar; scaling is about it.
        const Vec2 pivot = r->pivot();
        r->setAnchors({0, 0});
        r->localScale = {layout_.radarScale, layout_.radarScale};
        r->setSize(kRadarSize);
        // anchoredPosition places the pivot, not the corner, so the pivot's share of the drawn
        // size is added: a pivot at 0.25 of a 200-unit width lies 50 units in.
        r->anchoredPosition = {layout_.radar.x + pivot.x * layout_.radar.w - p.x,
                               layout_.radar.y + pivot.y * layout_.radar.h - p.y};
        // However small the radar, its markers stay large enough to tell apart, their pixels
        // whole output pixels.
        const float ppu = last_.pixelsPerUnit;
        const float drawn = kMarkerUnits * layout_.radarScale;
        // At 1.5 pixels per unit, 9 units are 13.5 pixels, rounded up to two pixels per picture
        // pixel: 16 pixels, or about 10.67 units. A radar scale of 0.5 draws markers at 8 units,
        // so they are enlarged by about 1.33.
        const float least = kMarkerPixels * std::ceil(kMinMarkerSide * ppu / kMarkerPixels) / ppu;
        // Large enough markers go back to 1, which undoes the enlargement of an earlier, smaller
        // layout.
        const float scale = drawn > 0 && drawn < least ? least / drawn : 1;
        for (engine::GameObject* child : radar->children())
            if (child->getComponent<map>())
                if (auto* m = rectOf(child)) m->localScale = {scale, scale};
    }
}

void ScreenLayout::placeControls() {
    const RectF canvas{0, 0, last_.canvas.x, last_.canvas.y};
    if (auto* r = rectOf(controls)) placeAt(*r, layout_.controlArea, canvas);
    if (auto* r = rectOf(smoke)) placeAt(*r, layout_.smoke, canvas);
    if (auto* r = rectOf(gear)) placeAt(*r, layout_.gear, canvas);
    // The zone is a child of the control layer, so its position is taken from that layer's corner,
    // not the canvas's.
    if (auto* r = rectOf(stickZone)) placeAt(*r, layout_.stickZone, layout_.controlArea);
    // The stick measures its resting place when it is set up; moving its layer moves that.
    if (UI* ui = UI::control.get()) {
        ui->ControlsMirrored = layout_.controlsMirrored;
        ui->setControlSize();
        if (platform::JoystickControl* stick = ui->singleJoystick.get()) {
            stick->floating = last_.floatingStick;
            // A floating stick may use the whole zone, a fixed one just its own rectangle.
            stick->setBounds(last_.floatingStick ? layout_.stickZone : layout_.stick);
        }
    }
}

void ScreenLayout::placePanels() {
    if (auto* r = rectOf(mazeOverlay)) {
        const RectF& v = layout_.mazeView;
        const float scale = fitScale(kOverlaySize, {v.w, v.h}, 1);
        placeAt(*r, v, {0, 0, last_.canvas.x, last_.canvas.y});
        // Must follow placeAt(), which resets size and scale. Dividing the size by the scale keeps
        // the overlay covering the view: at 0.5, a view of 750 by 1080 gets a size of 1500 by
        // 2160.
        if (scale > 0) {
            r->setSize(v.w / scale, v.h / scale);
            r->localScale = {scale, scale};
        }
    }
    for (engine::GameObject* panel : panels)
        centreScaled(panel, layout_.mazeView, kPanelShare, kMaxPanelScale);
    if (auto* rows = menu ? menu->getComponent<SettingsMenuLayout>() : nullptr) {
        // Both text sizes depend on the pixels per unit, so they are renewed before the rows are
        // laid out.
        rows->textSize = wholePixelLine(kMinNumberHeight, last_.pixelsPerUnit);
        rows->compactTextSize = wholePixelLine(kMinLabelHeight, last_.pixelsPerUnit);
        rows->layOut(layout_.panelArea);
    }
}

}  // namespace flagrunner
