/*
 * Turns a string into one textured quad per glyph, plus tinted copies behind it for a shadow or
 * outline. Sizes flow from pixelScale, which converts font pixels to widget units and returns 0
 * when nothing can be drawn. That check must come before laidOut, which dereferences the font and
 * refills the mutable cache from const calls. Measuring and drawing share blockTopLeft, so both
 * place the block alike.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/screen.h"

namespace engine {

namespace {

// Neighbour directions of the outline, in font pixels.
constexpr Vec2 kOutline[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
constexpr Vec2 kShadow[] = {{1, -1}};

}  // namespace

float Text::outputPixelsPerUnit() const {
    const Screen* screen = world().service<Screen>();
    const float scale = screen ? screen->pixelLetterbox().scale : 1;
    return scale > 0 ? scale : 1;
}

float Text::pixelScale() const {
    // Written as a negated comparison so that a NaN size is rejected along with zero and negative
    // ones.
    if (!font || font->lineHeight <= 0 || !(fontSize > 0)) return 0;
    float scale = fontSize / static_cast<float>(font->lineHeight);
    // Whole output pixels per font pixel: on a dense screen a canvas unit is several pixels.
    const float pixels = outputPixelsPerUnit();
    // Font size 40 with line height 16 gives 2.5; at 1 output pixel per unit it rounds to 3, at 2
    // it stays 5 / 2 = 2.5. Below one output pixel rounding could reach 0 and hide the text, so
    // the scale is left alone.
    if (pixelPerfect && scale * pixels >= 1) scale = std::round(scale * pixels) / pixels;
    return scale;
}

const TextBlock& Text::laidOut() const {
    // Fonts are compared by address, so changes inside the same Font object do not trigger a new
    // layout.
    if (font != laidOutFont_ || alignment != laidOutAlign_ || text != laidOutText_) {
        layoutText(*font, text, alignment, block_);
        laidOutText_ = text;
        laidOutFont_ = font;
        laidOutAlign_ = alignment;
    }
    return block_;
}

Vec2 Text::preferredSize() const {
    const float s = pixelScale();
    if (s == 0) return {0, 0};
    const TextBlock& block = laidOut();
    return {block.width * s, block.height * s};
}

Vec2 Text::blockTopLeft(const UiLayout& layout, float blockW, float blockH) const {
    const RectF& r = layout.rect;
    float left = r.x;
    if (alignment == TextAlign::Center) left = r.x + (r.w - blockW) * 0.5f;
    if (alignment == TextAlign::Right) left = r.x + r.w - blockW;
    // Middle is the default: with r.y = -50, r.h = 100 and blockH = 40 the top is 20 and the
    // bottom -20. A taller block overflows equally above and below.
    float top = r.y + (r.h + blockH) * 0.5f;
    if (verticalAlignment == VerticalAlign::Top) top = r.y + r.h;
    if (verticalAlignment == VerticalAlign::Bottom) top = r.y + blockH;
    return {left, top};
}

RectF Text::drawnRect(const UiLayout& layout) const {
    const float s = pixelScale();
    if (s == 0 || text.empty()) return {};
    const TextBlock& block = laidOut();
    const float blockW = block.width * s, blockH = block.height * s;
    const Vec2 at = blockTopLeft(layout, blockW, blockH);
    const Vec2 a = layout.space.toCanvas({at.x, at.y - blockH});
    const Vec2 b = layout.space.toCanvas({at.x + blockW, at.y});
    // A negative scale swaps the corners, hence the minimum and absolute difference.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

float Text::letterHeight(const UiLayout& layout) const {
    if (!font) return 0;
    return static_cast<float>(font->base) * pixelScale() * std::fabs(layout.space.scale.y);
}

void Text::emit(const UiLayout& layout, UiQuadSink& out) const {
    const float s = pixelScale();
    if (s == 0 || text.empty() || !font->texture) return;
    const TextBlock& block = laidOut();
    if (block.glyphs.empty()) return;

    // The block's top-left corner in local units.
    const float blockW = block.width * s, blockH = block.height * s;
    Vec2 origin = layout.space.toCanvas(blockTopLeft(layout, blockW, blockH));
    if (pixelPerfect) {
        const float pixels = outputPixelsPerUnit();
        // At 2 output pixels per unit, 10.3 becomes 21 / 2 = 10.5.
        origin = {std::round(origin.x * pixels) / pixels, std::round(origin.y * pixels) / pixels};
    }
    const float px = s * std::fabs(layout.space.scale.x);
    const float py = s * std::fabs(layout.space.scale.y);

    auto emitGlyphs = [&](Vec2 offset, Color tint) {
        for (const PlacedGlyph& pg : block.glyphs) {
            const RectInt& g = pg.glyph->rect;
            const float x = origin.x + (pg.topLeft.x + offset.x) * px;
            const float glyphTop = origin.y - (pg.topLeft.y + offset.y) * py;
            const float h = static_cast<float>(g.h) * py;
            out.addRect({x, glyphTop - h, static_cast<float>(g.w) * px, h}, font->texture, g, tint);
        }
    };
    if (effect != TextEffect::None) {
        Color tint = effectColor;
        tint.a *= color.a;  // a fading text takes its shadow with it
        // Offsets are in font pixels with y down, like the layout.
        const float dx =
            effectCanvasDistance > 0 && px > 0 ? effectCanvasDistance / px : effectDistance;
        // emitGlyphs multiplies offsets by the pixel size, so dividing here cancels it: 3 canvas
        // units at py = 4 become 0.75 font pixels.
        const float dy =
            effectCanvasDistance > 0 && py > 0 ? effectCanvasDistance / py : effectDistance;
        auto each = [&](const auto& directions) {
            for (Vec2 d : directions) emitGlyphs({d.x * dx, -d.y * dy}, tint);
        };
        if (effect == TextEffect::Shadow) each(kShadow);
        if (effect == TextEffect::Outline) each(kOutline);
    }
    // Emitted last because the sink numbers quads in call order, which puts the letters above
    // their effect copies.
    emitGlyphs({0, 0}, color);
}

}  // namespace engine
