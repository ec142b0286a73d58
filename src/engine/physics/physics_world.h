#pragma once
// The physics world: tile grids for walls, axis-aligned boxes and circles in a flat list,
// boundary-inclusive segment and ray casts, and begin/end contacts of overlapping triggers.
// No solver: bodies are placed, never pushed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider_types.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/tile_grid.h"

namespace engine::physics {

// One collider found by a cast.
struct Hit {
    ColliderId id = kNoCollider;
    float distance = 0;  // world units from the start of the cast
    Vec2 point;          // where the cast first touches the collider
    void* owner = nullptr;
    const char* tag = nullptr;
};

class World {
  public:
    using Hit = physics::Hit;

    // Adds an axis-aligned box; negative half extents are taken by their size.
    ColliderId addBox(Vec2 centre, Vec2 halfExtents, ColliderInfo info);
    // Adds a circle; a negative radius is taken by its size.
    ColliderId addCircle(Vec2 centre, float radius, ColliderInfo info);
    // Adds unit tiles: cell (i, j), 0 <= i < width, 0 <= j < height, covers
    // [origin.x + i, origin.x + i + 1] x [origin.y + j, origin.y + j + 1] and is solid when
    // solid[i + j * width] is non-zero. Grids are seen by casts, never by contacts.
    ColliderId addTileGrid(Vec2 origin, int width, int height, std::vector<std::uint8_t> solid,
                           ColliderInfo info);
    // Removes a collider; unknown ids are ignored. Safe inside contact callbacks.
    void remove(ColliderId id);
    // Moves a box's or circle's centre; for a tile grid, moves its origin.
    void setCentre(ColliderId id, Vec2 centre);
    // Disabled colliders are invisible to casts and contacts until enabled again.
    void setEnabled(ColliderId id, bool enabled);
    // The centre of a box or circle, the origin of a tile grid; (0, 0) for an unknown id.
    Vec2 centre(ColliderId id) const;
    bool exists(ColliderId id) const;
    bool isEnabled(ColliderId id) const;
    // The collider's owner, tag and trigger flag; nullptr for an unknown id.
    const ColliderInfo* info(ColliderId id) const;

    // First collider touched along the segment a -> b, boundaries included. A collider containing
    // `a` is reported at distance 0; triggers count; equal distances go to the lower id. A zero
    // length reports a collider containing the point. Non-finite input reports nothing.
    std::optional<Hit> lineCast(Vec2 a, Vec2 b) const;
    // Every collider touched by the ray from `origin` along `dir` (normalised here) for
    // `distance`, those containing the origin included, sorted by distance then id. Writes the
    // first out.size() of them and returns how many there were. A zero `dir` or distance is a
    // point query; a negative or non-finite one finds nothing. Allocates nothing.
    std::size_t rayCastAll(Vec2 origin, Vec2 dir, float distance, std::span<Hit> out) const;

    // Call after the bodies have moved. Finds the pairs of enabled boxes and circles that
    // overlap strictly (touching is not overlapping) with at least one trigger among them, then
    // calls onBegin(ownerA, idA, ownerB, idB) for each pair that did not overlap at the previous
    // call, ordered by (idA, idB) with idA < idB. A pair whose collider was removed or disabled
    // by an earlier callback is skipped and counts as not overlapping. A nested call from a
    // callback does nothing.
    template <class OnBegin>
    void updateContacts(OnBegin&& onBegin) {
        updateContacts(onBegin, [](void*, ColliderId, void*, ColliderId) {});
    }
    // As above, and first calls onEnd for each pair that overlapped at the previous call and no
    // longer does (moved apart or disabled); pairs with a removed collider end silently.
    template <class OnBegin, class OnEnd>
    void updateContacts(OnBegin&& onBegin, OnEnd&& onEnd);

    // The pairs found overlapping by the last contact update, ordered by ids.
    std::span<const ContactPair> overlappingPairs() const { return contacts_.overlapping(); }

  private:
    struct Body {
        ColliderId id;
        bool circle;
        bool enabled;
        Vec2 centre;
        Vec2 half;    // a circle keeps its radius in both
        Vec2 lo, hi;  // bounds, for quick rejection
        ColliderInfo info;
    };
    struct Grid {
        ColliderId id;
        bool enabled;
        TileGrid tiles;
        ColliderInfo info;
    };

    class DeliveryGuard {
      public:
        explicit DeliveryGuard(bool& flag) : flag_(flag) { flag_ = true; }
        ~DeliveryGuard() { flag_ = false; }
        DeliveryGuard(const DeliveryGuard&) = delete;
        DeliveryGuard& operator=(const DeliveryGuard&) = delete;

      private:
        bool& flag_;
    };

    ColliderId addBody(Vec2 centre, Vec2 half, bool circle, ColliderInfo info);
    Body* findBody(ColliderId id);
    const Body* findBody(ColliderId id) const;
    Grid* findGrid(ColliderId id);
    const Grid* findGrid(ColliderId id) const;
    // Fills the tracker's began and ended pairs for the bodies as they stand now.
    void collectContacts();
    // Calls visit(id, distance, info) once for every enabled collider the cast touches.
    template <class Visit>
    void forEachHit(Vec2 origin, Vec2 dir, float length, Visit&& visit) const;

    ColliderId nextId_ = 1;
    std::vector<Body> bodies_;  // ascending ids
    std::vector<Grid> grids_;   // ascending ids
    ContactTracker contacts_;
    bool delivering_ = false;
};

template <class OnBegin, class OnEnd>
void World::updateContacts(OnBegin&& onBegin, OnEnd&& onEnd) {
    if (delivering_) return;
    collectContacts();
    DeliveryGuard guard(delivering_);
    for (const ContactPair& pair : contacts_.ended()) {
        const Body* a = findBody(pair.a);
        const Body* b = findBody(pair.b);
        if (a == nullptr || b == nullptr) continue;
        void* ownerA = a->info.owner;
        void* ownerB = b->info.owner;
        onEnd(ownerA, pair.a, ownerB, pair.b);
    }
    for (const ContactPair& pair : contacts_.began()) {
        const Body* a = findBody(pair.a);
        const Body* b = findBody(pair.b);
        if (a == nullptr || b == nullptr || !a->enabled || !b->enabled) {
            contacts_.forget(pair);  // so that it can begin again once both are back
            continue;
        }
        void* ownerA = a->info.owner;
        void* ownerB = b->info.owner;
        onBegin(ownerA, pair.a, ownerB, pair.b);
    }
}

}  // namespace engine::physics
