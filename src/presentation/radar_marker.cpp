/*
 * Places a radar marker at its target's position times the radar scale, finding the target by name
 * through a FindCache whenever the game hasn't started or the Ref is empty.
 */
#include "presentation/radar_marker.h"

#include <cassert>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "flow/settings.h"

namespace flagrunner {

void map::update() {
    const Settings* settings = Settings::control.get();
    assert(settings && "radar markers live in the play scene, beside its Settings");
    if (settings->isGameStart && target) {
        const engine::Vec3 p = target->position();
        if (auto* rect = gameObject().getComponent<engine::RectTransform>())
            rect->setLocalPosition({kRadarUnitsPerCell * p.x, kRadarUnitsPerCell * p.y});
        return;
    }
    setTarget();
}

void map::setTarget() {
    // The key is set before each lookup, so a changed targetName takes effect at the next search.
    find_.setKey(targetName);
    engine::GameObject* found = find_.get(world());
    // The Ref is replaced only when the found object differs, and cleared when nothing is found.
    if (target.get() != found) target = found ? found->ref() : engine::Ref<engine::GameObject>{};
    const Settings* settings = Settings::control.get();
    assert(settings && "radar markers live in the play scene, beside its Settings");
    if (settings->isGameStart && !found) gameObject().setActive(false);
}

}  // namespace flagrunner
