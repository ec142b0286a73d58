#pragma once
// Slider: a value between minValue and maxValue, chosen by dragging along the widget's width
// (left = min). setValue clamps (and rounds, for whole numbers) and notifies only on a change.
// An optional handle and fill follow the value: the handle's anchors move to the value's place
// along the slider, the fill's right anchor too.

#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Slider : public Selectable {
  public:
    UiEvent<float> onValueChanged;

    // A child placed along the slider by its anchors, and a child stretched from the slider's
    // left to the value; either may be absent. Setting one places it at once.
    RectTransform* handle() const { return handle_.get(); }
    void setHandle(RectTransform* handle);
    RectTransform* fill() const { return fill_.get(); }
    void setFill(RectTransform* fill);

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    // Changing the range or rounding re-applies them to the value (notifying if it changes).
    void setRange(float min, float max);
    void setWholeNumbers(bool whole);

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // Moves the value by `steps` steps: whole numbers step by 1, others by a tenth of the range.
    void step(int steps);
    // The value as 0..1 of the range.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void awake() override;

  protected:
    void onPointerDown(const PointerEvent& e) override;
    void onPointerMove(const PointerEvent& e) override;

  private:
    float constrain(float v) const;
    void set(float v, bool notify);
    void dragTo(Vec2 canvasPoint);
    void placeVisuals();

    Ref<RectTransform> handle_;
    Ref<RectTransform> fill_;
    float min_ = 0, max_ = 1;
    bool whole_ = false;
    float value_ = 0;
    float grabOffset_ = 0;  // where on the handle the pointer took hold, so it does not jump
};

}  // namespace engine
