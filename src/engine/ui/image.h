#pragma once
// Image: a picture (or a solid rectangle without one) filling its widget's rectangle, tinted by
// `color`. Sliced images keep their borders at a fixed size and stretch the middle (panels,
// buttons); filled images show only the left part of the rectangle (bars).

#include "engine/assets/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType : unsigned char { Simple, Sliced, Filled };

// Widths of the four borders of a 9-slice, in sprite pixels.
struct SliceBorder {
    int left = 0, bottom = 0, right = 0, top = 0;
};

class Image : public Graphic {
  public:
    const Sprite* sprite = nullptr;  // nullptr: a solid rectangle in `color`
    ImageType type = ImageType::Simple;
    SliceBorder border;     // Sliced
    float borderScale = 1;  // Sliced: canvas units per sprite pixel of the borders
    float fillAmount = 1;   // Filled: 0..1 of the width, from the left

    // Sizes the widget to the sprite's pixels (times `scale`).
    void setNativeSize(float scale = 1);

    void emit(const UiLayout& layout, UiQuadSink& out) const override;

  private:
    void emitSliced(const RectF& r, Vec2 scale, const Sprite& s, Color tint, UiQuadSink& out) const;
};

}  // namespace engine
