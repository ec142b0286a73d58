/*
 * Each wait records its kind and its due condition in the promise, which World::runRoutines checks
 * once per frame.
 */
#include "engine/core/routine.h"

#include <cstdio>
#include <exception>

#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    std::fputs("a routine threw an exception\n", stderr);
    std::terminate();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    p.resumeAt = p.world->time().time + static_cast<double>(seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::Frame;
    // The extra one keeps a wait begun before this frame's routine pass from ending in that same
    // pass.
    p.resumeFrame = p.world->time().frameCount + 1;
}

bool WaitForOperation::await_ready() const noexcept {
    return operation.isDone();
}

void WaitForOperation::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::Operation;
    // Only the address is kept, so the operation must outlive the wait.
    p.operation = &operation;
}

}  // namespace engine
