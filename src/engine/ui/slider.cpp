/*
 * Turns pointer positions into a value and the value into anchors for the handle and fill. Drags,
 * steps and setters all end in set(), which constrains the value, stores it, moves the visuals and
 * only then notifies, so a handler sees the slider settled.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

void Slider::awake() {
    Selectable::awake();
    placeVisuals();
}

void Slider::setHandle(RectTransform* handle) {
    handle_ = refTo(handle);
    placeVisuals();
}

void Slider::setFill(RectTransform* fill) {
    fill_ = refTo(fill);
    placeVisuals();
}

float Slider::constrain(float v) const {
    // The ends may be given in reverse, while std::clamp needs lo <= hi.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::setRange(float min, float max) {
    if (std::isnan(min) || std::isnan(max)) return;
    min_ = min;
    max_ = max;
    set(value_, true);
    // set() returns early when the value stays the same, but its place may have moved: 5 lies at
    // 0.5 of 0..10 and at 0.25 of 0..20.
    placeVisuals();
}

void Slider::setWholeNumbers(bool whole) {
    whole_ = whole;
    set(value_, true);
}

void Slider::setValue(float v) {
    set(v, true);
}

void Slider::step(int steps) {
    if (!interactable) return;
    const float by = whole_ ? 1.0f : (max_ - min_) / 10;
    setValue(value_ + static_cast<float>(steps) * by);
}

void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

void Slider::set(float v, bool notify) {
    // NaN differs from everything, itself included, so it would pass the change check below.
    if (std::isnan(v)) return;
    v = constrain(v);
    if (v == value_) return;
    value_ = v;
    placeVisuals();
    if (notify) onValueChanged.invoke(v);
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    setValue(min_ + (max_ - min_) * t);
}

void Slider::onPointerDown(const PointerEvent& e) {
    grabOffset_ = 0;
    if (!interactable) return;
    // Taking hold of the handle keeps it under the finger; pressing the track jumps to the point.
    if (RectTransform* h = handle_.get();
        h && h->gameObject().activeInHierarchy() && h->containsCanvasPoint(e.position)) {
        RectF hr = h->worldRect();
        // Distance from the handle's centre: a grab at 57 on a handle centred at 50 gives 7, which
        // dragTo() takes off every later position.
        grabOffset_ = e.position.x - (hr.x + hr.w * 0.5f);
    }
    dragTo(e.position);
}

void Slider::onPointerMove(const PointerEvent& e) {
    if (interactable) dragTo(e.position);
}

void Slider::dragTo(Vec2 p) {
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return;
    RectF r = rt->worldRect();
    if (r.w <= 0) return;
    setNormalizedValue(std::clamp((p.x - grabOffset_ - r.x) / r.w, 0.0f, 1.0f));
}

void Slider::placeVisuals() {
    float t = normalizedValue();
    if (RectTransform* h = handle_.get()) {
        h->anchorMin.x = t;
        h->anchorMax.x = t;
    }
    if (RectTransform* f = fill_.get()) {
        f->anchorMin.x = 0;
        f->anchorMax.x = t;
    }
}

}  // namespace engine
