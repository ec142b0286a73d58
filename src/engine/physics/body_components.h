#pragma once
// The colliders through which game objects take part in physics (box, circle, the wall
// tilemap's grid), and the casts that report them. The moving body is in rigidbody.h.

#include <optional>
#include <span>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collider_types.h"

namespace engine {

class Tilemap;

// Base of all colliders. A collider follows its object: its centre is the object's world
// position plus `offset`.
class Collider : public Component {
  public:
    ~Collider() override;
    void awake() override;

    bool isTrigger = true;
    Vec2 offset;

    physics::ColliderId id() const { return id_; }
    const std::string& tag() const;

    // Called by the object when it moves, and when it is destroyed.
    void syncToObject();
    void detachFromPhysics();

  protected:
    virtual physics::ColliderId createShape() = 0;
    physics::ColliderInfo info();
    Vec2 centre() const;
    physics::ColliderId id_ = physics::kNoCollider;

  private:
    std::string tagAtCreation_;  // the physics layer keeps a pointer to this
};

class BoxCollider : public Collider {
  public:
    explicit BoxCollider(Vec2 halfExtents = {0.5f, 0.5f}) : halfExtents(halfExtents) {}
    Vec2 halfExtents;

  protected:
    physics::ColliderId createShape() override;
};

class CircleCollider : public Collider {
  public:
    explicit CircleCollider(float radius = 0.5f) : radius(radius) {}
    float radius;

  protected:
    physics::ColliderId createShape() override;
};

// Solid cells of the Tilemap on the same object. Never a trigger.
class TilemapCollider : public Collider {
  public:
    TilemapCollider() { isTrigger = false; }

  protected:
    physics::ColliderId createShape() override;
};

// Results of the casts, in terms of components.
struct CastHit {
    Collider* collider = nullptr;
    float distance = 0;
    Vec2 point;
};

// The first collider along the segment a→b, counting one that contains `a` (at distance 0) and
// triggers; empty when the segment touches nothing.
std::optional<CastHit> lineCast(World& world, Vec2 a, Vec2 b);
// Every collider touched by the ray, including those containing its origin, nearest first.
// Writes up to out.size() hits and returns how many it wrote.
std::size_t rayCastAll(World& world, Vec2 origin, Vec2 direction, float distance,
                       std::span<CastHit> out);

}  // namespace engine
