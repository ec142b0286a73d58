/*
 * Each frame, matches the red cars just outside the camera's view with arrows from a fixed pool. A
 * car's offset from the view's centre is converted from maze units to canvas units, then shortened
 * until the arrow fits inside the edge. Slots are filled from the front in car order, so an arrow
 * belongs to no particular car, and the unused rest are hidden.
 */
#include "presentation/offscreen_arrows.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "presentation/screen_layout.h"

namespace flagrunner {

namespace {

constexpr float kEighth = 0.785398163f;  // of a turn, in radians

}  // namespace

void OffscreenArrows::lateUpdate() {
    std::size_t used = 0;
    if (camera && layout) {
        const engine::RectF v = camera->viewRect();  // the maze's units
        const engine::RectF& screen = layout->current().mazeView;
        // On whole output pixels, as the rest of the interface's pictures.
        const auto* output = world().service<engine::Screen>();
        const float ppu =
            output && output->pixelLetterbox().scale > 0 ? output->pixelLetterbox().scale : 1;
        for (engine::FindCache& find : cars_) {
            engine::GameObject* car = find.get(world());
            if (!car || !(v.w > 0) || !(v.h > 0)) continue;
            const engine::Vec3 p = car->position();
            // Signed distance beyond the nearer edge, 0 while within the view on that axis.
            const float dx = p.x < v.x ? p.x - v.x : p.x > v.x + v.w ? p.x - (v.x + v.w) : 0;
            const float dy = p.y < v.y ? p.y - v.y : p.y > v.y + v.h ? p.y - (v.y + v.h) : 0;
            // Each axis is limited separately, so a car 7 cells out both ways still counts.
            if ((dx == 0 && dy == 0) || std::fabs(dx) > kNearCells || std::fabs(dy) > kNearCells)
                continue;  // in sight, or far away
            // From the view's centre to the car, on the screen; the arrow sits where that line
            // crosses the view's edge, brought in by its half size and the inset.
            const float cx = screen.x + screen.w / 2, cy = screen.y + screen.h / 2;
            const float tx = (p.x - (v.x + v.w / 2)) / v.w * screen.w;
            const float ty = (p.y - (v.y + v.h / 2)) / v.h * screen.h;
            const float half = kArrowSide / 2 + kInset;
            const float reachX = std::max(0.0f, screen.w / 2 - half);
            const float reachY = std::max(0.0f, screen.h / 2 - half);
            // The fraction of the centre-to-car line that reaches this edge; an axis without
            // offset never limits it. A car outside the view is off centre on at least one axis,
            // so the smaller fraction is finite. With reaches of 282 and 182 and an offset of
            // (400, 100), the fractions are 0.705 and 1.82, so the arrow sits on the right edge at
            // (282, 70.5) from the centre.
            const float alongX = tx != 0 ? reachX / std::fabs(tx) : INFINITY;
            const float alongY = ty != 0 ? reachY / std::fabs(ty) : INFINITY;
            const float t = std::min(alongX, alongY);
            const bool side = alongX <= alongY;
            edges[used] = side ? (tx > 0 ? 0 : 1) : (ty > 0 ? 2 : 3);
            const int eighths = static_cast<int>(std::lround(std::atan2(ty, tx) / kEighth));
            // atan2 gives -4 to 4 eighths; adding 8 before the remainder turns -1 into 7,
            // south-east, and makes both -4 and 4 west.
            const int direction = (eighths + static_cast<int>(kDirections)) % kDirections;
            directions[used] = direction;
            engine::Image* arrow = arrows[used++];
            if (!arrow) continue;
            if (const engine::Sprite* art = pointing[static_cast<std::size_t>(direction)])
                arrow->sprite = art;
            auto* r = arrow->gameObject().getComponent<engine::RectTransform>();
            // With anchors and pivot at the lower-left, the position below is the arrow's corner,
            // hence the half side taken off.
            r->setAnchors({0, 0});
            r->setPivot({0, 0});
            r->anchoredPosition = {std::round((cx + tx * t - kArrowSide / 2) * ppu) / ppu,
                                   std::round((cy + ty * t - kArrowSide / 2) * ppu) / ppu};
            r->setSize(kArrowSide, kArrowSide);
            arrow->gameObject().setActive(true);
        }
    }
    // Without a camera or layout nothing was used, so this hides them all.
    for (std::size_t i = used; i < arrows.size(); ++i)
        if (arrows[i] && arrows[i]->gameObject().activeSelf())
            arrows[i]->gameObject().setActive(false);
}

}  // namespace flagrunner
