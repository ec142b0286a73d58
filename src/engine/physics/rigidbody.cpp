/*
 * Carries out a requested move in x and y, keeping z, then clears the request.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"

namespace engine {

void Rigidbody::applyPendingMove() {
    if (!pending_) return;
    Vec3 p = gameObject().position();
    gameObject().setPosition({pending_->x, pending_->y, p.z});
    pending_.reset();
}

}  // namespace engine
