/*
 * Fits a canvas into an output with one uniform scale and converts points and rectangles between
 * them, flipping y on the way.
 */
#include "engine/render/letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::fit(Vec2 canvasSize, Vec2 outputSize) {
    Letterbox box;
    box.canvasSize = canvasSize;
    box.outputSize = outputSize;
    if (canvasSize.x <= 0 || canvasSize.y <= 0 || outputSize.x <= 0 || outputSize.y <= 0) {
        box.scale = 0;
        return box;
    }
    // The smaller ratio lets both sides fit: 1920 x 1080 in 1280 x 1024 takes 0.667 over 0.948, is
    // drawn 720 high and gets a y offset of (1024 - 720) / 2 = 152.
    box.scale = std::min(outputSize.x / canvasSize.x, outputSize.y / canvasSize.y);
    // Whole-point offsets keep the canvas's pixel grid aligned with the output's.
    box.offset = {std::floor((outputSize.x - canvasSize.x * box.scale) / 2),
                  std::floor((outputSize.y - canvasSize.y * box.scale) / 2)};
    return box;
}

Vec2 Letterbox::toOutput(Vec2 p) const {
    return {offset.x + p.x * scale, offset.y + (canvasSize.y - p.y) * scale};
}

Vec2 Letterbox::toCanvas(Vec2 p) const {
    if (scale <= 0) return {};
    return {(p.x - offset.x) / scale, canvasSize.y - (p.y - offset.y) / scale};
}

RectF Letterbox::rectToOutput(const RectF& r) const {
    // With y up, the top edge is at y + h.
    const Vec2 topLeft = toOutput({r.x, r.y + r.h});
    return {topLeft.x, topLeft.y, r.w * scale, r.h * scale};
}

}  // namespace engine
