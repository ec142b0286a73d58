/*
 * Turns rectangles into canvas quads, dropping those that would show nothing, and gives a graphic
 * the RectTransform its layout needs.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"

namespace engine {

void UiQuadSink::addRect(const RectF& r, const Texture* texture, RectInt source, Color tint) {
    if (r.w <= 0 || r.h <= 0 || tint.a <= 0) return;
    // An empty `source` matters only when there is a texture.
    if (texture && (source.w <= 0 || source.h <= 0)) return;
    DrawQuad q;
    q.texture = texture;
    q.source = source;
    q.centre = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    q.size = {r.w, r.h};
    q.tint = tint;
    add(q);
}

void Graphic::awake() {
    if (!gameObject().getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
}

}  // namespace engine
