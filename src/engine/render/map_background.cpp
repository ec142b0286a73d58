/*
 * Emits a level's background as one untextured quad cut down to the camera's view, and turns hex
 * colour text into a Color.
 */
#include "engine/render/map_background.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/game_object.h"

namespace engine {

void MapBackground::emit(const RectF& view, Assets*, DrawList& out) {
    if (area.w <= 0 || area.h <= 0 || color.a <= 0) return;
    const Vec2 p = gameObject().position().xy();
    // Only the part in view: a level is far larger than the screen.
    const float x0 = std::max(view.x, p.x + area.x),
                x1 = std::min(view.x + view.w, p.x + area.x + area.w);
    const float y0 = std::max(view.y, p.y + area.y),
                y1 = std::min(view.y + view.h, p.y + area.y + area.h);
    // When the area and the view do not overlap, or only share an edge, the larger start reaches
    // the smaller end and nothing is emitted.
    if (x1 <= x0 || y1 <= y0) return;
    DrawQuad q;
    q.space = DrawSpace::World;
    q.centre = {(x0 + x1) / 2, (y0 + y1) / 2};
    q.size = {x1 - x0, y1 - y0};
    q.tint = color;
    q.order = sortingOrder;
    out.add(q);
}

std::optional<Color> parseHexColor(const std::string& text) {
    // Both lengths count the leading '#'.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return std::nullopt;
        // Each digit moves the earlier ones up four bits, so "#80FF0000" ends as 0x80FF0000: alpha
        // 128 / 255, about 0.5, and full red.
        v = v << 4 | static_cast<std::uint32_t>(d);
    }
    auto channel = [&](int shift) { return static_cast<float>((v >> shift) & 0xFF) / 255.0f; };
    // Six digits leave the top byte zero, so alpha has to be set to 1 here.
    const float alpha = text.size() == 9 ? channel(24) : 1.0f;
    return Color{channel(16), channel(8), channel(0), alpha};
}

}  // namespace engine
