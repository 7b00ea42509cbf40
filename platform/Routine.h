#pragma once
// Timed routines: step sequences written as C++ coroutines that wait for
// seconds of game time, seconds of real time or the next frame.
//
//   Routine GameManagerU::blink() {
//       co_await WaitSeconds{2};      // game time: stretches with the time scale
//       co_await WaitRealSeconds{1};  // real time
//       co_await NextFrame{};
//   }
//   startRoutine(blink());
//
// A routine belongs to the component that started it and stops with it:
// when the component is destroyed, when its object is deactivated, or when
// stopped by hand. A routine runs at once up to its first wait.

#include <coroutine>
#include <exception>
#include <utility>

namespace busrun {

struct RoutineWait {
    enum class Kind { Frame, GameSeconds, RealSeconds };
    Kind kind = Kind::Frame;
    double seconds = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr failure;

        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { if (handle_) handle_.destroy(); }

    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitSeconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::GameSeconds, seconds}}; }
};
struct WaitRealSeconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::RealSeconds, seconds}}; }
};
struct NextFrame {
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::Frame, 0}}; }
};

// Names a started routine so that it can be stopped alone.
struct RoutineId {
    unsigned long long value = 0;
    explicit operator bool() const { return value != 0; }
};

}  // namespace busrun
