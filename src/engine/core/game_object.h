#pragma once
// GameObject: a named, tagged node of the scene with a 2D transform (position, rotation about z)
// and a list of components. Objects are owned by the World; use Ref<GameObject> to hold one.

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class World;
class Collider;

class GameObject {
  public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return *world_; }

    std::string name;
    std::string tag;

    // Own active flag; the object takes part in the frame only if it and all its parents are
    // active.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const {
        // Asked for every component in every phase: the walk up is redone only after some
        // object's activity, parent or life changed.
        if (activeCheckedAt_ == *hierarchyVersion_) return activeInHierarchy_;
        return workOutActiveInHierarchy();
    }
    void setActive(bool active);

    bool destroyed() const { return !life_->alive; }
    Ref<GameObject> ref() { return Ref<GameObject>(this, life_); }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

    // Hierarchy. setParent keeps the world position and rotation.
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void setParent(GameObject* parent, bool keepWorldTransform = true);

    // Transform, in world space (position z is kept as given; the maze lies at z = 0).
    Vec3 position() const;
    float rotation() const;  // degrees about z, counter-clockwise
    void setPosition(Vec3 p);
    void setRotation(float degrees);
    // Transform relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(float degrees) {
        localRotation_ = degrees;
        transformChanged();
    }

    // Adds a component; its awake runs now, or at the end of the template being built.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& c = *owned;
        c.callbacks_ = declaredCallbacks<T>();
        attach(std::move(owned));
        return c;
    }
    // The first component of type T on this object, or nullptr.
    template <class T>
    T* getComponent() const {
        // Asked every frame by many components: each type's answer is looked up once and kept
        // until a component is added (components leave only with their object).
        const std::type_info* type = &typeid(T);
        for (const ComponentLookup& l : lookups_)
            if (l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        lookups_.push_back({type, static_cast<void*>(found)});
        return found;
    }
    // The first component of type T on this object or any descendant, depth first.
    template <class T>
    T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    Ref<T> componentRef() {
        return Ref<T>(getComponent<T>(), life_);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Kept alive when a new scene loads.
    bool keepOnSceneLoad = false;

    // Colliders register here so that moving the object moves them.
    void addCollider(Collider* c) { colliders_.push_back(c); }
    void removeCollider(Collider* c);

  private:
    friend class World;
    void attach(std::unique_ptr<Component> c);
    bool workOutActiveInHierarchy() const;
    void transformChanged();
    void markDestroyed();

    World* world_;
    const std::uint64_t* hierarchyVersion_;  // the world's, read on every activity question
    std::shared_ptr<LifeToken> life_;
    bool active_ = true;
    // activeInHierarchy as last worked out, and the world's hierarchy version it holds for.
    mutable bool activeInHierarchy_ = false;
    mutable std::uint64_t activeCheckedAt_ = ~std::uint64_t{0};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    struct ComponentLookup {
        const std::type_info* type;
        void* found;  // the T* getComponent<T> answered, or nullptr
    };
    mutable std::vector<ComponentLookup> lookups_;
    std::vector<Collider*> colliders_;
    Vec3 localPosition_;
    float localRotation_ = 0;
};

template <class T>
Ref<T> refTo(T* component) {
    if (!component) return {};
    return Ref<T>(component, component->gameObject().lifeToken());
}

}  // namespace engine
