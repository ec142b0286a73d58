#pragma once
// StickZone: an invisible area round the on-screen stick that takes a thumb's touch for it, so a
// thumb need not land on the drawn base: the left part of the screen for a floating stick, a
// margin round the base for a fixed one. It lies under every other control.

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "platform/joystick_control.h"

namespace flagrunner::platform {

class StickZone : public engine::Selectable {
  public:
    engine::Ref<JoystickControl> stick;

  protected:
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerMove(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e, bool over) override;
};

}  // namespace flagrunner::platform
