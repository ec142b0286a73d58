#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

Vec2 lerp(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

float safeDiv(float a, float b) {
    return b == 0 ? 0 : a / b;
}

}  // namespace

RectF UiLayout::canvasRect() const {
    Vec2 a = space.toCanvas({rect.x, rect.y});
    Vec2 b = space.toCanvas({rect.x + rect.w, rect.y + rect.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

const RectTransform* RectTransform::parentTransform() const {
    if (gameObject().getComponent<Canvas>()) return nullptr;  // a canvas is always a root
    GameObject* parent = gameObject().parent();
    return parent ? parent->getComponent<RectTransform>() : nullptr;
}

UiLayout RectTransform::rootParentLayout() const {
    Vec2 size = Canvas::kReferenceSize;
    if (auto* canvas = gameObject().getComponent<Canvas>()) size = canvas->size();
    return {UiSpace{}, RectF{0, 0, size.x, size.y}};
}

UiLayout RectTransform::layout() const {
    const RectTransform* parent = parentTransform();
    return layoutWithin(parent ? parent->layout() : rootParentLayout());
}

UiLayout RectTransform::layoutWithin(const UiLayout& parent) const {
    if (gameObject().getComponent<Canvas>()) {
        // The canvas rectangle itself, whatever the fields say: nothing scales or moves it.
        const UiLayout root = rootParentLayout();
        Vec2 size{root.rect.w, root.rect.h};
        Vec2 pivotAt = mul(size, pivot_);
        return {UiSpace{pivotAt, {1, 1}}, RectF{-pivotAt.x, -pivotAt.y, size.x, size.y}};
    }
    const RectF& p = parent.rect;
    Vec2 pMin{p.x, p.y}, pSize{p.w, p.h};
    Vec2 aMin = pMin + mul(pSize, anchorMin);
    Vec2 aMax = pMin + mul(pSize, anchorMax);
    Vec2 size = (aMax - aMin) + sizeDelta;
    Vec2 pivotAt = lerp(aMin, aMax, pivot_) + anchoredPosition;
    UiSpace space{parent.space.toCanvas(pivotAt), mul(parent.space.scale, localScale)};
    return {space, RectF{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y}};
}

RectF RectTransform::parentRect() const {
    const RectTransform* parent = parentTransform();
    return parent ? parent->rect() : rootParentLayout().rect;
}

Vec2 RectTransform::size() const {
    RectF r = rect();
    return {r.w, r.h};
}

RectF RectTransform::rect() const {
    // Anchors at one point make the size sizeDelta whatever the parent is: no walk up the tree
    // (radar markers ask for their parent's rectangle every frame). The sum is the one
    // layoutWithin works out, as the anchors' span is then exactly zero.
    if (anchorMin == anchorMax && !gameObject().getComponent<Canvas>()) {
        const Vec2 size = Vec2{0, 0} + sizeDelta;
        return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    }
    return layout().rect;
}

RectF RectTransform::worldRect() const {
    return layout().canvasRect();
}

Vec2 RectTransform::worldPivot() const {
    return layout().space.origin;
}

Vec2 RectTransform::lossyScale() const {
    return layout().space.scale;
}

bool RectTransform::containsCanvasPoint(Vec2 q) const {
    RectF r = worldRect();
    return q.x >= r.x && q.x <= r.x + r.w && q.y >= r.y && q.y <= r.y + r.h;
}

Vec2 RectTransform::canvasToLocal(Vec2 q) const {
    UiSpace s = layout().space;
    return {safeDiv(q.x - s.origin.x, s.scale.x), safeDiv(q.y - s.origin.y, s.scale.y)};
}

Vec2 RectTransform::localToCanvas(Vec2 local) const {
    return layout().space.toCanvas(local);
}

void RectTransform::setSize(float width, float height) {
    RectF p = parentRect();
    Vec2 span = mul(Vec2{p.w, p.h}, anchorMax - anchorMin);
    sizeDelta = Vec2{width, height} - span;
}

Vec2 RectTransform::localPosition() const {
    RectF p = parentRect();
    Vec2 pMin{p.x, p.y}, pSize{p.w, p.h};
    Vec2 aMin = pMin + mul(pSize, anchorMin);
    Vec2 aMax = pMin + mul(pSize, anchorMax);
    return lerp(aMin, aMax, pivot_) + anchoredPosition;
}

void RectTransform::setLocalPosition(Vec2 position) {
    anchoredPosition += position - localPosition();
}

void RectTransform::setPivot(Vec2 pivot, bool keepRect) {
    if (keepRect) {
        // The lower-left corner sits at pivotAt - scale * pivot * size, and pivotAt moves with the
        // pivot by (pivot change) * anchor span; solve for the anchored position that keeps it.
        RectF p = parentRect();
        Vec2 span = mul(Vec2{p.w, p.h}, anchorMax - anchorMin);
        Vec2 sz = span + sizeDelta;
        Vec2 delta = pivot - pivot_;
        anchoredPosition += mul(delta, mul(localScale, sz) - span);
    }
    pivot_ = pivot;
}

void RectTransform::setAsLastSibling() {
    GameObject* parent = gameObject().parent();
    if (!parent || parent->children().back() == &gameObject()) return;
    // Re-parenting to the same parent appends the object to the end of the children.
    gameObject().setParent(parent, false);
}

GameObject& createUiObject(World& world, std::string name, GameObject* parent) {
    GameObject& object = world.createObject(std::move(name), parent);
    object.addComponent<RectTransform>();
    return object;
}

}  // namespace engine
