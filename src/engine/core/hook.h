#pragma once
// Hooks that several listeners share (the world's frame phases, its scene switches, the clock's
// reads): appendHook adds a listener that runs after whatever was hooked before it.

#include <functional>
#include <utility>

namespace engine {

template <class... Args, class F>
void appendHook(std::function<void(Args...)>& hook, F then) {
    hook = [before = std::move(hook), then = std::move(then)](Args... args) {
        if (before) before(args...);
        then(args...);
    };
}

}  // namespace engine
