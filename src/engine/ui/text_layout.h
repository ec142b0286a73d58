#pragma once
// Lays out a string of a bitmap font: which glyph goes where, for the Text widget and for
// measuring. Units are font pixels; the caller scales and places the result. A line is as tall
// as the font's line height; '\n' starts a new line. Characters the font lacks show as '?'
// (the font's own fallback), or failing that are left out.
//
// A line's width runs from its first pen position to its last inked pixel, so that centred and
// right-aligned text sits where it looks as if it sits (Font::measure counts the last advance).

#include <string_view>
#include <vector>

#include "engine/assets/font.h"
#include "engine/core/math.h"

namespace engine {

struct PlacedGlyph {
    const Glyph* glyph;
    Vec2 topLeft;  // font pixels from the block's top-left corner, y down
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;      // glyphs with pixels only (spaces are left out)
    std::vector<float> lineWidths;        // font pixels
    std::vector<std::size_t> lineStarts;  // each line's first glyph
    float width = 0;                      // the widest line
    float height = 0;                     // lines × line height (0 for an empty string)
};

enum class TextAlign : unsigned char { Left, Center, Right };

// Lays the lines out, each aligned within the widest line (on whole font pixels).
TextBlock layoutText(const Font& font, std::string_view text, TextAlign align = TextAlign::Left);
// The same into `block`, whose buffers are kept: laying out again allocates only to grow them.
void layoutText(const Font& font, std::string_view text, TextAlign align, TextBlock& block);

}  // namespace engine
