/*
 * Ties a view of the world to a rectangle of the canvas. A camera joins the world's RenderSet in
 * awake and leaves it on destruction, and main picks from that set. One scale, unitsToCanvas,
 * drives both the view rectangles and the point conversions; the conversions use viewCentre, not
 * the drawn position.
 */
#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/core/interpolated.h"
#include "engine/core/world.h"
#include "engine/render/render_set.h"
#include "engine/render/screen.h"

namespace engine {

void Camera::awake() {
    RenderSet::of(world()).add(this);
}

void Camera::update() {
    if (!fillCanvas) return;
    if (const Screen* screen = world().service<Screen>())
        viewport = {0, 0, screen->canvasSize.x, screen->canvasSize.y};
}

Camera::~Camera() {
    if (RenderSet* set = world().service<RenderSet>()) set->remove(this);
}

float Camera::unitsToCanvas() const {
    // Only the height sets the scale: 1080 canvas units with size 5 give 1080 / 10 = 108 per world
    // unit. A size of zero or less gives 0, which callers must test before dividing.
    return orthographicSize > 0 ? viewport.h / (2 * orthographicSize) : 0;
}

Vec2 Camera::viewCentre() const {
    return gameObject().position().xy() + shake;
}

namespace {
RectF around(Vec2 c, const RectF& viewport, float scale) {
    if (scale <= 0) return {};
    const Vec2 half{viewport.w / scale / 2, viewport.h / scale / 2};
    return {c.x - half.x, c.y - half.y, half.x * 2, half.y * 2};
}
}  // namespace

RectF Camera::viewRect() const {
    return around(viewCentre(), viewport, unitsToCanvas());
}

Vec2 Camera::drawnCentre() const {
    return drawnPosition(gameObject()).xy() + shake;
}

RectF Camera::drawnViewRect() const {
    return around(drawnCentre(), viewport, unitsToCanvas());
}

Vec2 Camera::worldToCanvas(Vec2 p) const {
    const Vec2 c = viewCentre();
    const float scale = unitsToCanvas();
    return {viewport.x + viewport.w / 2 + (p.x - c.x) * scale,
            viewport.y + viewport.h / 2 + (p.y - c.y) * scale};
}

Vec2 Camera::canvasToWorld(Vec2 p) const {
    const float scale = unitsToCanvas();
    // With scale 0 no inverse exists, so every canvas point maps to the view's centre.
    if (scale <= 0) return viewCentre();
    const Vec2 c = viewCentre();
    return {c.x + (p.x - viewport.x - viewport.w / 2) / scale,
            c.y + (p.y - viewport.y - viewport.h / 2) / scale};
}

Camera* Camera::main(World& world) {
    RenderSet* set = world.service<RenderSet>();
    if (!set) return nullptr;
    return set->firstActiveCamera();
}

}  // namespace engine
