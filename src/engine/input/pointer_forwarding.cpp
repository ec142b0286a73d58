/*
 * Replays the frame's pointer events to the UiSystem in arrival order, so Input must be fed before
 * this runs.
 */
#include "engine/input/pointer_forwarding.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace engine {

void forwardPointerEvents(World& world, const Input& input) {
    UiSystem* ui = world.service<UiSystem>();
    if (!ui) return;
    for (const PointerEvent& e : input.pointerEvents()) ui->dispatch(e);
}

}  // namespace engine
