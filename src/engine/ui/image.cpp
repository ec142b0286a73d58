/*
 * Turns an image's settings into quads. emit() copies the sprite and colour into a look, lets an
 * enabled Selectable on the same object restyle that copy, and then draws one quad, or nine pieces
 * for a sliced sprite. The image's own fields stay unchanged, so the styling is worked out afresh
 * at each call. Empty pieces are left for addRect() to drop.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"

namespace engine {

void Image::setNativeSize(float scale) {
    if (!sprite) return;
    if (auto* rt = gameObject().getComponent<RectTransform>())
        rt->setSize(static_cast<float>(sprite->rect.w) * scale,
                    static_cast<float>(sprite->rect.h) * scale);
}

void Image::emit(const UiLayout& layout, UiQuadSink& out) const {
    ImageLook look{sprite, color};
    if (auto* sel = gameObject().getComponent<Selectable>(); sel && sel->enabled)
        sel->styleImage(look);
    RectF r = layout.canvasRect();
    const Sprite* s = look.sprite;
    const Texture* tex = s ? s->texture : nullptr;
    if (s && !tex) return;  // a sprite whose picture failed to load draws nothing

    switch (type) {
        case ImageType::Simple:
            out.addRect(r, tex, s ? s->rect : RectInt{}, look.tint);
            return;
        case ImageType::Sliced:
            if (s) {
                emitSliced(r, layout.space.scale, *s, look.tint, out);
            } else {
                out.addRect(r, nullptr, {}, look.tint);
            }
            return;
        case ImageType::Filled: {
            // std::clamp would pass a NaN through, so it is made an empty bar first.
            float amount = std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f);
            RectF part{r.x, r.y, r.w * amount, r.h};
            RectInt src;
            if (s) {
                // The source is cut by the same share as the rectangle, so the picture is cropped,
                // not squeezed: 64 pixels at 0.25 give 16, while 0.004 rounds to 0 and is raised
                // to 1.
                src = s->rect;
                // At least one source pixel, so a sliver of a bar still shows its colour.
                const long w = std::lround(static_cast<float>(s->rect.w) * amount);
                src.w = amount > 0 ? std::max(1, static_cast<int>(w)) : 0;
            }
            out.addRect(part, tex, src, look.tint);
            return;
        }
    }
}

void Image::emitSliced(const RectF& r, Vec2 scale, const Sprite& s, Color tint,
                       UiQuadSink& out) const {
    const RectInt& px = s.rect;
    // Border sizes on screen; when the rectangle is too small for both borders they shrink alike.
    float left = static_cast<float>(border.left) * borderScale * std::fabs(scale.x);
    float right = static_cast<float>(border.right) * borderScale * std::fabs(scale.x);
    float bottom = static_cast<float>(border.bottom) * borderScale * std::fabs(scale.y);
    float top = static_cast<float>(border.top) * borderScale * std::fabs(scale.y);
    // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the middle
    // column vanishes.
    if (left + right > r.w && left + right > 0) {
        float k = r.w / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.h && bottom + top > 0) {
        float k = r.h / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.x + r.w - right, r.x + r.w};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.h - top, r.y + r.h};
    // Source columns left to right; source rows bottom to top (texture rows run downward).
    const int sx[4] = {px.x, px.x + border.left, px.x + px.w - border.right, px.x + px.w};
    const int sy[4] = {px.y + px.h, px.y + px.h - border.bottom, px.y + border.top, px.y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            RectF dst{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // `sy` falls as `row` grows, hence the swapped subtraction. For a sprite 32 high at y
            // 0 with borders of 8, `sy` is 32, 24, 8, 0, and the bottom row reads 8 pixels from y
            // 24.
            RectInt src{sx[col], sy[row + 1], sx[col + 1] - sx[col], sy[row] - sy[row + 1]};
            out.addRect(dst, s.texture, src, tint);
        }
    }
}

}  // namespace engine
