/*
 * Ties engine colliders to shapes in the physics world. Waking a collider creates its shape and
 * registers it with the game object, later moves push the new centre to that shape, and detaching
 * removes it from both. The casts hand the query to the world and turn each hit's opaque owner
 * back into a Collider.
 */
#include "engine/physics/body_components.h"

#include <array>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/tilemap.h"
#include "engine/core/world.h"

namespace engine {

namespace {
constexpr std::size_t kMaxRayHits = 32;
}

Collider::~Collider() {
    detachFromPhysics();
}

void Collider::awake() {
    // The tag is copied before createShape because info() hands out a pointer to this copy, which
    // must outlive the shape.
    tagAtCreation_ = gameObject().tag;
    id_ = createShape();
    gameObject().addCollider(this);
}

const std::string& Collider::tag() const {
    return gameObject().tag;
}

physics::ColliderInfo Collider::info() {
    return physics::ColliderInfo{this, tagAtCreation_.c_str(), isTrigger};
}

Vec2 Collider::centre() const {
    return gameObject().position().xy() + offset;
}

void Collider::syncToObject() {
    if (id_ != physics::kNoCollider) world().physics().setCentre(id_, centre());
}

void Collider::detachFromPhysics() {
    // The id is cleared at the end, so a repeated call, such as the destructor's after an earlier
    // detach, stops here.
    if (id_ == physics::kNoCollider) return;
    world().physics().remove(id_);
    gameObject().removeCollider(this);
    id_ = physics::kNoCollider;
}

physics::ColliderId BoxCollider::createShape() {
    return world().physics().addBox(centre(), halfExtents, info());
}

physics::ColliderId CircleCollider::createShape() {
    return world().physics().addCircle(centre(), radius, info());
}

physics::ColliderId TilemapCollider::createShape() {
    const Tilemap* map = gameObject().getComponent<Tilemap>();
    if (!map) return physics::kNoCollider;
    const BoundsInt b = map->cellBounds();
    std::vector<std::uint8_t> solid(static_cast<std::size_t>(b.size.x) * b.size.y);
    for (int j = 0; j < b.size.y; ++j)
        for (int i = 0; i < b.size.x; ++i)
            solid[i + static_cast<std::size_t>(j) * b.size.x] = map->hasTile(i, j) ? 1 : 0;
    // The grid's cells are unit squares from the bounds' origin, relative to the object.
    Vec2 origin = gameObject().position().xy() + Vec2(float(b.origin.x), float(b.origin.y));
    // With this offset centre() equals the grid's origin, as syncToObject needs: an object at (2,
    // 3) with bounds from (-5, -4) gives (-3, -1).
    offset = Vec2(float(b.origin.x), float(b.origin.y));
    return world().physics().addTileGrid(origin, b.size.x, b.size.y, std::move(solid), info());
}

std::optional<CastHit> lineCast(World& world, Vec2 a, Vec2 b) {
    auto hit = world.physics().lineCast(a, b);
    if (!hit) return std::nullopt;
    return CastHit{static_cast<Collider*>(hit->owner), hit->distance, hit->point};
}

std::size_t rayCastAll(World& world, Vec2 origin, Vec2 direction, float distance,
                       std::span<CastHit> out) {
    std::array<physics::Hit, kMaxRayHits> hits;
    std::size_t found = world.physics().rayCastAll(origin, direction, distance, hits);
    // The world returns how many colliders it touched, which can exceed the buffer: 40 found with
    // room for 50 gives 32.
    std::size_t n = std::min({found, hits.size(), out.size()});
    for (std::size_t i = 0; i < n; ++i)
        out[i] = CastHit{static_cast<Collider*>(hits[i].owner), hits[i].distance, hits[i].point};
    return n;
}

}  // namespace engine
