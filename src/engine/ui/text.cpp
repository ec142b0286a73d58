#include "engine/ui/text.h"

#include <cmath>

namespace engine {

namespace {

// Neighbour directions of the outline, in font pixels.
constexpr Vec2 kOutline[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
constexpr Vec2 kShadow[] = {{1, -1}};

}  // namespace

float Text::pixelScale() const {
    if (!font || font->lineHeight <= 0 || !(fontSize > 0)) return 0;
    float scale = fontSize / static_cast<float>(font->lineHeight);
    if (pixelPerfect && scale >= 1) scale = std::round(scale);
    return scale;
}

Vec2 Text::preferredSize() const {
    const float s = pixelScale();
    if (s == 0) return {0, 0};
    TextBlock block = layoutText(*font, text, alignment);
    return {block.width * s, block.height * s};
}

void Text::emit(const UiLayout& layout, UiQuadSink& out) const {
    const float s = pixelScale();
    if (s == 0 || text.empty() || !font->texture) return;
    const TextBlock block = layoutText(*font, text, alignment);
    if (block.glyphs.empty()) return;

    // The block's top-left corner in local units.
    const RectF& r = layout.rect;
    const float blockW = block.width * s, blockH = block.height * s;
    float left = r.x;
    if (alignment == TextAlign::Center) left = r.x + (r.w - blockW) * 0.5f;
    if (alignment == TextAlign::Right) left = r.x + r.w - blockW;
    float top = r.y + (r.h + blockH) * 0.5f;
    if (verticalAlignment == VerticalAlign::Top) top = r.y + r.h;
    if (verticalAlignment == VerticalAlign::Bottom) top = r.y + blockH;

    Vec2 origin = layout.space.toCanvas({left, top});
    if (pixelPerfect) origin = {std::round(origin.x), std::round(origin.y)};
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
        auto each = [&](const auto& directions) {
            for (Vec2 d : directions)
                emitGlyphs({d.x * effectDistance, -d.y * effectDistance}, tint);
        };
        if (effect == TextEffect::Shadow) each(kShadow);
        if (effect == TextEffect::Outline) each(kOutline);
    }
    emitGlyphs({0, 0}, color);
}

}  // namespace engine
