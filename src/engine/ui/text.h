#pragma once
// Text: a string in a bitmap font, placed in its widget's rectangle by its alignment. Glyphs are
// white in the font's picture and tinted by `color`; one quad per glyph. Text overflows its
// rectangle rather than wrapping ('\n' breaks lines).
//
// fontSize is the height of one line in the widget's units. With pixelPerfect the font's pixels
// are scaled to a whole number of output pixels (the nearest to fontSize / line height, when
// that is at least one pixel) and the text starts on a whole output pixel, so every glyph pixel
// comes out the same size. Output pixels are the Screen service's; without one, canvas units.

#include <string>

#include "engine/assets/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

enum class VerticalAlign : unsigned char { Top, Middle, Bottom };
enum class TextEffect : unsigned char { None, Shadow, Outline };

class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    std::string text;
    const Font* font = nullptr;
    float fontSize = 40;
    TextAlign alignment = TextAlign::Left;
    VerticalAlign verticalAlignment = VerticalAlign::Middle;
    bool pixelPerfect = true;

    // A copy of the glyphs behind them: offset down-right (Shadow) or all round (Outline).
    TextEffect effect = TextEffect::None;
    Color effectColor{0, 0, 0, 1};
    float effectDistance = 1;  // in font pixels
    // When positive, the effect's offset in canvas units instead (all scales applied): a thin
    // outline however large the letters, where a font pixel's would fill their gaps.
    float effectCanvasDistance = 0;

    // Widget units per font pixel (0 without a usable font).
    float pixelScale() const;
    // The laid-out text's width and height in widget units.
    Vec2 preferredSize() const;

    void emit(const UiLayout& layout, UiQuadSink& out) const override;

    // Where the laid-out lines fall (canvas units) inside the widget's `layout`, and how tall
    // their capital letters are there (from a line's top to its baseline).
    RectF drawnRect(const UiLayout& layout) const;
    float letterHeight(const UiLayout& layout) const;

  private:
    float outputPixelsPerUnit() const;
    // The layout of `text` in `font`, made again only when one of them or the alignment changed.
    const TextBlock& laidOut() const;
    // Where a block of the given size starts (its top-left, local units) by the alignments.
    Vec2 blockTopLeft(const UiLayout& layout, float blockW, float blockH) const;

    mutable TextBlock block_;
    mutable std::string laidOutText_;
    mutable const Font* laidOutFont_ = nullptr;
    mutable TextAlign laidOutAlign_ = TextAlign::Left;
};

}  // namespace engine
