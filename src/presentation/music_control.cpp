#include "presentation/music_control.h"

#include "engine/core/world.h"

namespace flagrunner {

void MusicControl::awake() {
    if (!control) {
        control = engine::refTo(this);
        gameObject().keepOnSceneLoad = true;
    } else if (control.get() != this) {
        world().destroy(&gameObject());
    }
}

}  // namespace flagrunner
