#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Canvas::setSize(Vec2 size) {
    size_ = {size.x > 0 ? size.x : 0, size.y > 0 ? size.y : 0};
}

void Canvas::awake() {
    if (!gameObject().getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
    followScreen();
    joinInterface();
}

// The interface service may be set after the scene was built; joining again is a no-op.
void Canvas::update() {
    followScreen();
    joinInterface();
}

void Canvas::followScreen() {
    if (const auto* screen = world().service<Screen>()) setSize(screen->canvasSize);
}

void Canvas::joinInterface() {
    if (auto* ui = world().service<UiSystem>()) ui->addCanvas(*this);
}

}  // namespace engine
