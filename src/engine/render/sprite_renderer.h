#pragma once
// SpriteRenderer: draws a sprite at its object's world position and rotation, sized
// sprite pixels / pixelsPerUnit world units, placed by the sprite's pivot and tinted.

#include "engine/assets/texture.h"
#include "engine/core/math.h"
#include "engine/render/render_set.h"

namespace engine {

class SpriteRenderer : public WorldDrawable {
  public:
    const Sprite* sprite = nullptr;  // nothing is drawn without one
    Color color;                     // multiplies the sprite's pixels
    int sortingOrder = 0;            // lower draws first
    bool visible = true;

    // The sprite's size in world units (zero without a sprite).
    Vec2 size() const;
    void emit(const RectF& view, Assets* assets, DrawList& out) override;
};

}  // namespace engine
