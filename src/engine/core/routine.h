#pragma once
// Routines: C++20 coroutines that run across frames on the main thread.
//
//   engine::Routine blink() { show(); co_await engine::WaitForSeconds{0.5f}; hide(); }
//   component.startRoutine(blink());
//
// A routine belongs to the object of the component that started it; destroying the object
// destroys the routine without resuming it. Waits are in scaled game time: at time scale 0 they
// hold. The world resumes due routines once per frame, after the per-frame updates.

#include <cstdint>
#include <utility>

#include "engine/core/coro.h"

namespace engine {

class World;
class AsyncOperation;

enum class WaitKind : std::uint8_t { None, Seconds, Frame, Operation };

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double resumeAt = 0;            // scaled time, for Seconds
        std::uint64_t resumeFrame = 0;  // frame number, for Frame
        const AsyncOperation* operation = nullptr;
        World* world = nullptr;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

  private:
    Handle handle_;
};

// Resumes on the first frame whose scaled time has reached now + seconds.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes on the first frame after the operation has finished.
struct WaitForOperation {
    const AsyncOperation& operation;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
