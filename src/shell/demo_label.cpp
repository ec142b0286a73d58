#include "shell/demo_label.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace flagrunner {

void DemoLabel::update() {
    if (!label) return;
    age_ += world().time().unscaledDeltaTime;
    const bool demo = demo_.get(world()) != nullptr;
    label->setActive(demo && static_cast<int>(age_ / kBlinkSeconds) % 4 != 3);
}

}  // namespace flagrunner
