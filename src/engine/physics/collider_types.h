#pragma once
// Identifiers and per-collider data shared by the physics world and the engine's glue.

#include <cstdint>

namespace engine::physics {

// Stable and increasing in creation order; never reused. 0 means "no collider".
using ColliderId = std::uint32_t;
inline constexpr ColliderId kNoCollider = 0;

// What the physics layer stores for its user: an opaque owner, a tag string the owner keeps
// alive, and whether the collider is a trigger (only triggers raise contacts).
struct ColliderInfo {
    void* owner = nullptr;
    const char* tag = nullptr;
    bool trigger = false;
};

}  // namespace engine::physics
