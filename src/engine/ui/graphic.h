#pragma once
// Graphic: the base of widgets that draw (Image, Text). The interface system walks the canvas
// tree and asks each active graphic for its quads, giving it its computed layout.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Collects one canvas pass's quads, numbering them in draw order.
class UiQuadSink {
  public:
    explicit UiQuadSink(DrawList& list, int firstOrder = 0) : list_(list), next_(firstOrder) {}
    void add(DrawQuad quad) {
        quad.space = DrawSpace::Canvas;
        quad.order = next_++;
        list_.add(quad);
    }
    // A quad covering `r` (canvas units); skipped when it would cover nothing.
    void addRect(const RectF& r, const Texture* texture, RectInt source, Color tint);
    int nextOrder() const { return next_; }

  private:
    DrawList& list_;
    int next_;
};

class Graphic : public Component {
  public:
    Color color;
    // Whether a pointer pressed on it stops here: the press goes to the button it belongs to (if
    // any) and never to what lies underneath. Panels block; labels usually do not.
    bool raycastTarget = true;

    void awake() override;
    // Adds this graphic's quads for a widget placed at `layout`.
    virtual void emit(const UiLayout& layout, UiQuadSink& out) const = 0;
};

}  // namespace engine
