// Timed routines: C++20 coroutines owned by a behaviour and resumed by the frame loop.
//
//   Routine Blink() {
//       co_await WaitForSeconds{0.5f};   // game time: stops while the time scale is 0
//       co_await WaitForSecondsRealtime{1};
//       co_await NextFrame{};
//       co_await EndOfFrame{};
//       co_await WaitUntil{[&] { return ready; }};
//       co_await WaitFor{StartRoutine(Other())};
//   }
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace deadeye {

// What a suspended routine waits for.
enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until, Routine };

// Shared between the scheduler and every handle: the routine's wait and its fate.
struct RoutineState {
    std::coroutine_handle<> handle;
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;            // game or real time in seconds, by wait kind
    long readyFrame = 0;          // first frame in which it may resume
    std::function<bool()> until;
    std::shared_ptr<RoutineState> waitingOn;
    bool running = false;         // inside a resume right now
    bool finished = false;
    bool stopped = false;
    const void* owner = nullptr;  // the behaviour that started it
};

// A handle to a started routine; empty for a routine that finished in its first step.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const { return state_ && !state_->finished && !state_->stopped; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    explicit operator bool() const { return state_ != nullptr; }

private:
    std::shared_ptr<RoutineState> state_;
};

// The coroutine type a routine function returns.
class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            state->finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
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
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine over to the scheduler.
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

// Awaitables. Each records its wait on the routine's state; the scheduler resumes it.
namespace detail {
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    // Stamps the wait with its wake time and the earliest frame it may resume in.
    static void Record(RoutineState& state, WaitKind kind, double seconds);
    template <class P> static void Record(std::coroutine_handle<P> h, WaitKind kind, double seconds) {
        Record(*h.promise().state, kind, seconds);
    }
};
}  // namespace detail

struct WaitForSeconds : detail::WaitBase {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    template <class P> void await_suspend(std::coroutine_handle<P> h) const { Record(h, WaitKind::GameTime, seconds); }
};

struct WaitForSecondsRealtime : detail::WaitBase {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    template <class P> void await_suspend(std::coroutine_handle<P> h) const { Record(h, WaitKind::RealTime, seconds); }
};

struct NextFrame : detail::WaitBase {
    template <class P> void await_suspend(std::coroutine_handle<P> h) const { Record(h, WaitKind::NextFrame, 0); }
};

struct EndOfFrame : detail::WaitBase {
    template <class P> void await_suspend(std::coroutine_handle<P> h) const { Record(h, WaitKind::EndOfFrame, 0); }
};

struct WaitUntil : detail::WaitBase {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        Record(h, WaitKind::Until, 0);
        h.promise().state->until = std::move(predicate);
    }
};

struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> p) : WaitUntil([p = std::move(p)] { return !p(); }) {}
};

// Waits until another routine has finished or been stopped.
struct WaitFor : detail::WaitBase {
    RoutineHandle routine;
    explicit WaitFor(RoutineHandle r) : routine(std::move(r)) {}
    bool await_ready() const noexcept { return !routine.IsRunning(); }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        Record(h, WaitKind::Routine, 0);
        h.promise().state->waitingOn = routine.state();
    }
};

}  // namespace deadeye
