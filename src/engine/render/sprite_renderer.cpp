/*
 * Turns a sprite into one world-space quad in the draw list, sized by its pixels per unit and
 * placed so that its pivot lands on the object's drawn position, unless it lies outside the view.
 */
#include "engine/render/sprite_renderer.h"

#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/interpolated.h"

namespace engine {

Vec2 SpriteRenderer::size() const {
    if (!sprite || sprite->pixelsPerUnit <= 0) return {};
    return {sprite->rect.w / sprite->pixelsPerUnit, sprite->rect.h / sprite->pixelsPerUnit};
}

void SpriteRenderer::emit(const RectF& view, Assets*, DrawList& out) {
    if (!visible || !sprite || !sprite->texture) return;
    const Vec2 s = size();
    const float rotation = gameObject().rotation();
    // The pivot sits on the object's position; the quad is placed by its centre.
    const Vec2 fromPivot{(0.5f - sprite->pivot.x) * s.x, (0.5f - sprite->pivot.y) * s.y};
    // The offset turns with the sprite: a 2x1 sprite with pivot (0, 0) has offset (1, 0.5), which
    // at 90 degrees becomes (-0.5, 1).
    const float radians = rotation * std::numbers::pi_v<float> / 180;
    const float c = std::cos(radians), sn = std::sin(radians);
    const Vec2 centre = drawnPosition(gameObject()).xy() + Vec2{fromPivot.x * c - fromPivot.y * sn,
                                                                fromPivot.x * sn + fromPivot.y * c};
    // Half the diagonal bounds the quad at any rotation (2.5 for a 3x4 sprite), so the test may
    // keep an unseen quad but doesn't drop a visible one.
    const float reach = std::sqrt(s.x * s.x + s.y * s.y) / 2;
    if (centre.x + reach < view.x || centre.x - reach > view.x + view.w ||
        centre.y + reach < view.y || centre.y - reach > view.y + view.h)
        return;
    DrawQuad q;
    q.space = DrawSpace::World;
    q.texture = sprite->texture;
    q.source = sprite->rect;
    q.centre = centre;
    q.size = s;
    q.rotation = rotation;
    q.tint = color;
    q.order = sortingOrder;
    out.add(q);
}

}  // namespace engine
