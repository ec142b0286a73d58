/*
 * Places glyphs in two passes over state kept in the block. The first walks the string with a pen,
 * recording positions, line widths and line starts. The second uses those records to shift whole
 * lines for centre or right alignment, which has to wait until the widest line is known.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

TextBlock layoutText(const Font& font, std::string_view text, TextAlign align) {
    TextBlock block;
    layoutText(font, text, align, block);
    return block;
}

void layoutText(const Font& font, std::string_view text, TextAlign align, TextBlock& block) {
    block.glyphs.clear();
    block.lineWidths.clear();
    block.lineStarts.clear();
    block.width = block.height = 0;
    // The block was reset first, so a reused one keeps nothing of its old text. An empty string
    // has no lines, while a lone '\n' gives two of width 0.
    if (text.empty()) return;
    const float lineHeight = static_cast<float>(font.lineHeight);

    // First pass: glyphs at their pens, line by line, left-aligned.
    std::vector<std::size_t>& lineStart = block.lineStarts;
    lineStart.push_back(0);
    float pen = 0, inkRight = 0;
    std::uint32_t previous = 0;
    for (unsigned char ch : text) {
        if (ch == '\n') {
            block.lineWidths.push_back(inkRight);
            pen = inkRight = 0;
            // The first character of a line must not be kerned against the last one of the line
            // above.
            previous = 0;
            lineStart.push_back(block.glyphs.size());
            continue;
        }
        const Glyph* g = font.glyph(ch);
        if (!g) continue;
        pen += static_cast<float>(font.kerning(previous, ch));
        previous = ch;
        // Widths are pushed as lines end, so their count is the current line's index.
        const float top = static_cast<float>(block.lineWidths.size()) * lineHeight;
        if (g->rect.w > 0 && g->rect.h > 0) {
            const float left = pen + static_cast<float>(g->xOffset);
            block.glyphs.push_back({g, {left, top + static_cast<float>(g->yOffset)}});
            // With the pen at 10, xOffset 1, w 6 and xAdvance 8, the ink ends at 17 though the pen
            // moves to 18.
            inkRight = std::max(inkRight, left + static_cast<float>(g->rect.w));
        } else {
            inkRight = std::max(inkRight, pen + static_cast<float>(g->xAdvance));  // spaces count
        }
        pen += static_cast<float>(g->xAdvance);
    }
    // The last line has no '\n' to close it. This keeps widths and starts equal in number and
    // gives max_element at least one entry.
    block.lineWidths.push_back(inkRight);

    block.width = *std::max_element(block.lineWidths.begin(), block.lineWidths.end());
    block.height = static_cast<float>(block.lineWidths.size()) * lineHeight;

    // Second pass: shift each line within the widest one.
    if (align != TextAlign::Left) {
        for (std::size_t line = 0; line < lineStart.size(); ++line) {
            const float slack = block.width - block.lineWidths[line];
            // Whole font pixels, so every line stays on the font's pixel grid.
            const float shift = align == TextAlign::Center ? std::floor(slack * 0.5f) : slack;
            // A line without glyphs starts where the next one does, so its loop runs zero times.
            const std::size_t end =
                line + 1 < lineStart.size() ? lineStart[line + 1] : block.glyphs.size();
            for (std::size_t i = lineStart[line]; i < end; ++i) block.glyphs[i].topLeft.x += shift;
        }
    }
}

}  // namespace engine
