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

void OffscreenArrows::lateUpdate() {
    std::size_t used = 0;
    if (camera && layout) {
        const engine::RectF v = camera->viewRect();  // the maze's units
        const engine::RectF& screen = layout->current().mazeView;
        for (engine::FindCache& find : cars_) {
            engine::GameObject* car = find.get(world());
            if (!car || !(v.w > 0) || !(v.h > 0)) continue;
            const engine::Vec3 p = car->position();
            const float dx = p.x < v.x ? p.x - v.x : p.x > v.x + v.w ? p.x - (v.x + v.w) : 0;
            const float dy = p.y < v.y ? p.y - v.y : p.y > v.y + v.h ? p.y - (v.y + v.h) : 0;
            if ((dx == 0 && dy == 0) || std::fabs(dx) > kNearCells || std::fabs(dy) > kNearCells)
                continue;  // in sight, or far away
            // Where the car is along the edge it lies beyond, on the screen.
            const float half = kArrowSide / 2 + kInset;
            const float sx = screen.x + (p.x - v.x) / v.w * screen.w;
            const float sy = screen.y + (p.y - v.y) / v.h * screen.h;
            const float x = std::clamp(sx, screen.x + half, screen.x + screen.w - half);
            const float y = std::clamp(sy, screen.y + half, screen.y + screen.h - half);
            const bool across = std::fabs(dx) >= std::fabs(dy);
            const std::size_t way = across ? (dx > 0 ? 0 : 1) : (dy > 0 ? 2 : 3);
            edges[used] = static_cast<int>(way);
            engine::Image* arrow = arrows[used++];
            if (!arrow) continue;
            auto* r = arrow->gameObject().getComponent<engine::RectTransform>();
            // On whole output pixels, as the rest of the interface's pictures.
            const auto* screen = world().service<engine::Screen>();
            const float ppu =
                screen && screen->pixelLetterbox().scale > 0 ? screen->pixelLetterbox().scale : 1;
            r->setAnchors({0, 0});
            r->setPivot({0, 0});
            r->anchoredPosition = {std::round((x - kArrowSide / 2) * ppu) / ppu,
                                   std::round((y - kArrowSide / 2) * ppu) / ppu};
            r->setSize(kArrowSide, kArrowSide);
            arrow->gameObject().setActive(true);
        }
    }
    for (std::size_t i = used; i < arrows.size(); ++i)
        if (arrows[i] && arrows[i]->gameObject().activeSelf())
            arrows[i]->gameObject().setActive(false);
}

}  // namespace flagrunner
