#pragma once
// RectTransform: where an interface object sits, as a rectangle laid out inside its parent's
// rectangle. Canvas units throughout: origin bottom-left, y up.
//
// Layout, given the parent's rectangle P:
//   the anchors pick two points of P (anchorMin and anchorMax, 0..1 of P's width and height);
//   size  = (anchorMax point - anchorMin point) + sizeDelta;
//   the pivot (0..1 of the own rectangle) sits at the anchors' point lerped by the pivot, plus
//   anchoredPosition;
//   localScale scales the rectangle (and everything under it) about the pivot.
// With both anchors at one point, sizeDelta is simply the widget's width and height.
//
// An object's local space has its origin at its pivot. The root of a tree (an object with a
// Canvas, or one without a RectTransform parent) is laid out in the canvas rectangle.
// The object's world transform (GameObject::position) is not used by the interface.

#include <string>

#include "engine/assets/texture.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;
class World;

// Maps a point of a widget's local space to canvas units: canvas = origin + local * scale.
struct UiSpace {
    Vec2 origin;
    Vec2 scale{1, 1};

    Vec2 toCanvas(Vec2 local) const {
        return {origin.x + local.x * scale.x, origin.y + local.y * scale.y};
    }
};

// A widget's computed place: its local space and its rectangle in that space (pivot at 0, 0).
struct UiLayout {
    UiSpace space;
    RectF rect;

    // The rectangle in canvas units, all scales applied; width and height never negative.
    RectF canvasRect() const;
};

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 localScale{1, 1};

    Vec2 pivot() const { return pivot_; }
    // Moves the pivot. With keepRect false the anchored position stays, so the rectangle moves
    // around it; with keepRect true the anchored position is corrected so that the rectangle stays
    // exactly where it was on screen.
    void setPivot(Vec2 pivot, bool keepRect = false);

    // Both anchors at one point of the parent (a fixed-size widget).
    void setAnchors(Vec2 point) { anchorMin = anchorMax = point; }
    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Makes the widget this wide and tall under its current anchors (corrects sizeDelta).
    void setSize(float width, float height);
    void setSize(Vec2 size) { setSize(size.x, size.y); }
    // Width and height in local units, before any scale.
    Vec2 size() const;

    // The pivot's position in the parent's local space (origin at the parent's pivot).
    Vec2 localPosition() const;
    void setLocalPosition(Vec2 position);

    // The rectangle in local space, relative to the pivot, before scale (x, y = lower-left).
    RectF rect() const;
    // The rectangle in canvas units with this widget's and all its parents' scales applied.
    RectF worldRect() const;
    // The pivot in canvas units, and the product of all scales down to this widget.
    Vec2 worldPivot() const;
    Vec2 lossyScale() const;
    bool containsCanvasPoint(Vec2 canvasPoint) const;
    // Canvas units to this widget's local space (pivot at 0, 0) and back.
    Vec2 canvasToLocal(Vec2 canvasPoint) const;
    Vec2 localToCanvas(Vec2 localPoint) const;

    // Brings the object to the front of its siblings: drawn last, hit first.
    void setAsLastSibling();

    // The full layout, walking up to the root.
    UiLayout layout() const;
    // The layout given the parent's (used when walking down a tree).
    UiLayout layoutWithin(const UiLayout& parent) const;
    // The rectangle a root widget is laid out in: its own Canvas's size, else the reference size.
    UiLayout rootParentLayout() const;

  private:
    const RectTransform* parentTransform() const;
    RectF parentRect() const;

    Vec2 pivot_{0.5f, 0.5f};
};

// Creates an object with a RectTransform, as a child of `parent` (or a root).
GameObject& createUiObject(World& world, std::string name, GameObject* parent = nullptr);

}  // namespace engine
