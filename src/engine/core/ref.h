#pragma once
// Ref<T>: a weak handle to an object or component that reads as empty once its object is
// destroyed. Every game object carries a shared life token; a Ref holds the token and a pointer.

#include <memory>

namespace engine {

// Shared by an object and every Ref to it; `alive` turns false the moment the object is destroyed.
struct LifeToken {
    bool alive = true;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr, std::shared_ptr<const LifeToken> life) : ptr_(ptr), life_(std::move(life)) {}

    // The referent, or nullptr when empty or destroyed.
    T* get() const { return (ptr_ && life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // True when both refer to the same live referent (or both are empty).
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    template <class U>
    Ref(const Ref<U>& o) : ptr_(o.rawPointer()), life_(o.lifeToken()) {}

    T* rawPointer() const { return ptr_; }
    const std::shared_ptr<const LifeToken>& lifeToken() const { return life_; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<const LifeToken> life_;
};

}  // namespace engine
