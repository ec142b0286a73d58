/*
 * Only the instance that claims the singleton is kept across scene loads.
 */
#include "presentation/music_control.h"

#include "engine/core/singleton.h"

namespace flagrunner {

void MusicControl::awake() {
    if (engine::claimSingleton(control, *this)) gameObject().keepOnSceneLoad = true;
}

}  // namespace flagrunner
