#pragma once
// Letterbox: how the fixed-size canvas sits in an output (the window, or its pixels): scaled
// uniformly to fit, centred, with bars on the two sides that are left over. Canvas points have
// their origin bottom-left and y up; output points have theirs top-left and y down.

#include "engine/assets/texture.h"
#include "engine/core/math.h"

namespace engine {

struct Letterbox {
    Vec2 canvasSize{1920, 1080};
    Vec2 outputSize{1920, 1080};
    float scale = 1;  // output points per canvas unit
    Vec2 offset;      // output point of the canvas's top-left corner

    // Fits `canvasSize` into `outputSize`. An empty output gives scale 0.
    static Letterbox fit(Vec2 canvasSize, Vec2 outputSize);

    Vec2 toOutput(Vec2 canvasPoint) const;
    Vec2 toCanvas(Vec2 outputPoint) const;
    // A canvas rectangle (x, y = bottom-left) as an output rectangle (x, y = top-left).
    RectF rectToOutput(const RectF& canvasRect) const;
    // The part of the output the canvas covers.
    RectF canvasArea() const { return rectToOutput({0, 0, canvasSize.x, canvasSize.y}); }
};

}  // namespace engine
