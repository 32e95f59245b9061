#pragma once
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace pv {

class Engine;

/// Identifies a started routine so that it can be stopped.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

/// Waits seconds of scaled game time (held while the time scale is 0).
struct WaitSeconds {
    float seconds;
};
/// Waits seconds of unscaled (real) time.
struct WaitRealSeconds {
    float seconds;
};
/// Waits until the next frame's routine phase.
struct NextFrame {};
/// Waits until the predicate holds; checked once per frame.
struct WaitUntil {
    std::function<bool()> ready;
};

/// Anything with `IsDone()`, such as a web request or a background scene load, can be awaited.
template <class T>
concept DoneCheckable = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};

/// A timed routine: a coroutine that waits in game time, real time, frames or on other work.
/// Owned by the engine once started; stops when its owner is deactivated or destroyed.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frame, Scaled, Real, Until };

    struct promise_type {
        Engine* engine = nullptr; ///< set by the runner before each resume
        WaitKind wait = WaitKind::None;
        double until = 0;
        std::uint64_t setFrame = 0;
        std::function<bool()> ready;
        Handle child; ///< a routine awaited by this one; stepped by the runner, owned here
        std::exception_ptr error;

        ~promise_type() {
            if (child) child.destroy();
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        /// Suspends (unless `ready`); on resumption rethrows the failure of an awaited routine.
        struct Suspend {
            bool ready = false;
            std::exception_ptr failure;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(Handle) const noexcept {}
            void await_resume() const {
                if (failure) std::rethrow_exception(failure);
            }
        };
        Suspend await_transform(WaitSeconds w);
        Suspend await_transform(WaitRealSeconds w);
        Suspend await_transform(NextFrame);
        Suspend await_transform(WaitUntil w);
        Suspend await_transform(Routine&& child);
        template <DoneCheckable T>
        Suspend await_transform(T& awaited) {
            return await_transform(WaitUntil{[&awaited] { return static_cast<bool>(awaited.IsDone()); }});
        }
        template <DoneCheckable T>
        Suspend await_transform(const std::shared_ptr<T>& awaited) {
            return await_transform(WaitUntil{[awaited] { return static_cast<bool>(awaited->IsDone()); }});
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    bool IsFinished() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

} // namespace pv
