#pragma once
// Bitmap fonts in AngelCode BMFont text format (.fnt): one page image plus, per character, its
// rectangle on the page, the offset at which it is drawn and how far the pen then advances.
// All metrics are in font pixels; a text widget scales them to its font size.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/assets/texture.h"
#include "engine/core/math.h"

namespace engine {

struct Glyph {
    RectInt rect;      // pixels of the page, y down from its top-left
    int xOffset = 0;   // from the pen position to the rect's left edge
    int yOffset = 0;   // from the line's top down to the rect's top edge
    int xAdvance = 0;  // pen movement after this glyph
};

struct Font {
    std::string path;                  // resource path ("Fonts/arcade")
    const Texture* texture = nullptr;  // the page the glyph rects refer to
    std::string pageFile;              // page image file name, as the .fnt names it
    int size = 0;                      // nominal size the font was drawn at
    int lineHeight = 0;                // distance between baselines of two lines
    int base = 0;                      // from the line's top down to the baseline
    std::map<std::uint32_t, Glyph> glyphs;
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> kernings;

    // The glyph of a character code; a missing one falls back to '?', then to nullptr.
    const Glyph* glyph(std::uint32_t code) const;
    // Extra advance between two characters (usually 0).
    int kerning(std::uint32_t first, std::uint32_t second) const;
    // Width of the widest line and height of all lines ('\n' breaks lines), in font pixels.
    // Text is taken byte by byte: the fonts here cover printable ASCII.
    Vec2 measure(std::string_view text) const;
};

struct FontParseResult {
    bool ok = false;
    std::string error;  // names the file and the line at fault
};

// Parses BMFont text into `font` (all but `texture`, which the caller loads from pageFile).
// Only single-page fonts are accepted.
FontParseResult parseBmFont(std::string_view text, const std::string& fileForMessages, Font& font);

}  // namespace engine
