#pragma once
// The controllers' singleton rule: the first instance to wake claims the static reference; a
// later one that finds it held by another live instance removes its own object.

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {

// Returns true when `self` holds `control` afterwards.
template <class T>
bool claimSingleton(Ref<T>& control, T& self) {
    if (!control) {
        control = refTo(&self);
        return true;
    }
    if (control.get() == &self) return true;
    self.world().destroy(&self.gameObject());
    return false;
}

}  // namespace engine
