/*
 * Reaches the world through the owning object, so these calls need object_, which
 * GameObject::attach sets only after the component has been constructed.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

World& Component::world() const {
    return object_->world();
}

const Time& Component::time() const {
    return object_->world().time();
}

bool Component::isActiveAndEnabled() const {
    return enabled && object_->activeInHierarchy();
}

void Component::startRoutine(Routine routine) {
    world().startRoutine(*object_, std::move(routine));
}

}  // namespace engine
