#pragma once
// Component: a behaviour attached to a game object. The world calls its callbacks at fixed
// moments of the frame (see World::runFrame for the order).

#include <string>
#include <type_traits>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class World;
class Collider;
struct Time;

class Component {
  public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Called once, when the object is created (after its whole template is built).
    virtual void awake() {}
    // Called once, on the first frame the component is active, before its first update.
    virtual void start() {}
    // Called every frame while active (only after start), once the frame's input is in and
    // before its physics steps: turns input into the state the steps read, as a touch on a
    // widget does during the input itself.
    virtual void inputUpdate() {}
    // Called every frame while active.
    virtual void update() {}
    // Called every physics step while active (only after start).
    virtual void fixedUpdate() {}
    // Called every frame after all updates and routines (cameras follow here).
    virtual void lateUpdate() {}
    // Called once when one of this object's colliders begins to overlap `other`.
    virtual void onTriggerEnter(Collider& /*other*/) {}

    GameObject& gameObject() const { return *object_; }
    World& world() const;
    const Time& time() const;
    // Active and enabled, on an active object that has not been destroyed.
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this component's object. Its first step runs now.
    void startRoutine(Routine routine);

    bool enabled = true;

    // The per-frame callbacks, as bits of a mask.
    enum Callback : unsigned char {
        kInputUpdate = 1,
        kUpdate = 2,
        kFixedUpdate = 4,
        kLateUpdate = 8,
        kAllCallbacks = 15
    };

  private:
    friend class GameObject;
    friend class World;
    GameObject* object_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    unsigned char callbacks_ = kAllCallbacks;  // those the world calls
};

// The per-frame callbacks class T (or a base of it below Component) declares itself: the world
// leaves the others out of its passes, as most components have one or two.
template <class T>
constexpr unsigned char declaredCallbacks() {
    using Inherited = void (Component::*)();
    unsigned bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::inputUpdate), Inherited>)
        bits |= Component::kInputUpdate;
    if constexpr (!std::is_same_v<decltype(&T::update), Inherited>) bits |= Component::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), Inherited>)
        bits |= Component::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), Inherited>)
        bits |= Component::kLateUpdate;
    return static_cast<unsigned char>(bits);
}

// A weak handle to a component of type T, empty once its object is destroyed.
template <class T>
Ref<T> refTo(T* component);

}  // namespace engine
