/*
 * Stores only local transforms: world values are worked out by walking up the parents, and changes
 * are pushed down to the children. The transform setters end in transformChanged, which brings the
 * colliders of the object and its descendants up to date. Whether an object is active is cached
 * against the world's hierarchy version, so changes of activity, parent or life must call
 * hierarchyChanged.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/world.h"
#include "engine/physics/body_components.h"

namespace engine {

namespace {
Vec2 rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

GameObject::GameObject(World& world, std::string name_)
    : name(std::move(name_)),
      world_(&world),
      hierarchyVersion_(&world.hierarchyVersion_),
      life_(std::make_shared<LifeToken>()) {}

// The token is shared with Refs and can outlive the object, so it has to record the death.
GameObject::~GameObject() {
    life_->alive = false;
}

bool GameObject::workOutActiveInHierarchy() const {
    const std::uint64_t version = *hierarchyVersion_;
    bool active = true;
    // The walk stops at the first inactive or destroyed object, which settles the answer for
    // everything below it.
    for (const GameObject* o = this; o && active; o = o->parent_)
        active = o->active_ && o->life_->alive;
    activeInHierarchy_ = active;
    activeCheckedAt_ = version;
    return active;
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    world_->hierarchyChanged();
}

void GameObject::setParent(GameObject* parent, bool keepWorldTransform) {
    world_->hierarchyChanged();
    // World values are read while the old parent is still linked; after the switch they would be
    // worked out from the new one.
    Vec3 worldPos = position();
    float worldRot = rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldTransform) {
        setPosition(worldPos);
        setRotation(worldRot);
    } else {
        transformChanged();
    }
}

// With the parent at (10, 0) turned 90 degrees, a local (2, 0) becomes the offset (0, 2) and the
// world position (10, 2).
Vec3 GameObject::position() const {
    if (!parent_) return localPosition_;
    Vec3 pp = parent_->position();
    Vec2 offset = rotate(localPosition_.xy(), parent_->rotation());
    return {pp.x + offset.x, pp.y + offset.y, pp.z + localPosition_.z};
}

float GameObject::rotation() const {
    return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void GameObject::setPosition(Vec3 p) {
    if (!parent_) {
        localPosition_ = p;
    } else {
        Vec3 pp = parent_->position();
        // The reverse of position(): subtract the parent's place, then turn back by its rotation.
        // World (10, 2) under a parent at (10, 0) turned 90 degrees gives local (2, 0).
        Vec2 local = rotate(Vec2{p.x - pp.x, p.y - pp.y}, -parent_->rotation());
        localPosition_ = {local.x, local.y, p.z - pp.z};
    }
    transformChanged();
}

void GameObject::setRotation(float degrees) {
    // Under a parent turned 30 degrees, asking for 90 stores 60.
    localRotation_ = parent_ ? degrees - parent_->rotation() : degrees;
    transformChanged();
}

void GameObject::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    transformChanged();
}

void GameObject::transformChanged() {
    for (Collider* c : colliders_) c->syncToObject();
    for (GameObject* child : children_) child->transformChanged();
}

void GameObject::removeCollider(Collider* c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
}

void GameObject::attach(std::unique_ptr<Component> c) {
    // Set before registering, so the world receives a component that already knows its object.
    c->object_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    lookups_.clear();  // a type that found nothing may find the new one
    world_->registerComponent(raw);
}

// Marks the whole subtree dead but frees nothing here. The early return keeps a second call from
// detaching the colliders again.
void GameObject::markDestroyed() {
    if (!life_->alive) return;
    life_->alive = false;
    world_->hierarchyChanged();
    for (Collider* c : colliders_) c->detachFromPhysics();
    for (GameObject* child : children_) child->markDestroyed();
}

}  // namespace engine
