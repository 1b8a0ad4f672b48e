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

#include "platform/core/Time.h"

namespace deadeye {

// What a suspended routine waits for.
enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until, Routine };

// The routine's state that outlives its frame (whether it ended, for handles and routines
// waiting on it) and the rarely used parts of its wait, kept out of the frame's hot line.
struct RoutineFate {
    std::function<bool()> until;
    std::shared_ptr<RoutineFate> waitingOn;
    std::weak_ptr<RoutineFate> waiter;  // a routine waiting on this one, resumed as it ends
    void* frame = nullptr;           // the coroutine frame, valid while not done()
    const void* owner = nullptr;     // the behaviour that started it
    bool finished = false;
    bool stopped = false;
    bool done() const { return finished || stopped; }
};

// A handle to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineFate> fate) : fate_(std::move(fate)) {}
    bool IsRunning() const { return fate_ && !fate_->done(); }
    const std::shared_ptr<RoutineFate>& fate() const { return fate_; }
    explicit operator bool() const { return fate_ != nullptr; }

private:
    std::shared_ptr<RoutineFate> fate_;
};

// The coroutine type a routine function returns.
class Routine {
public:
    struct promise_type {
        // The wait lives in the frame so that the scheduler's pass touches one allocation.
        WaitKind wait = WaitKind::None;
        bool running = false;
        bool ended = false;   // finished or stopped; mirrors the fate for a cache-friendly pass
        long readyFrame = 0;  // first frame in which it may resume
        double wakeAt = 0;    // game or real time in seconds, by wait kind
        std::shared_ptr<RoutineFate> fate = std::make_shared<RoutineFate>();

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            fate->finished = true;
            ended = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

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
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaitables. Each records its wait on the routine's state; the scheduler resumes it.
namespace detail {
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    // Stamps the wait with its wake time and the earliest frame it may resume in.
    static void Record(Routine::Handle h, WaitKind kind, double seconds) {
        Routine::promise_type& promise = h.promise();
        promise.wait = kind;
        promise.readyFrame = Time::frameCount + 1;
        if (kind == WaitKind::GameTime) promise.wakeAt = Time::time + seconds;
        else if (kind == WaitKind::RealTime) promise.wakeAt = Time::realtimeSinceStartup + seconds;
        else if (kind == WaitKind::EndOfFrame) RecordEndOfFrame(promise);
    }
    // An end-of-frame wait made before this frame's pass resumes in it.
    static void RecordEndOfFrame(Routine::promise_type& promise);
};
}  // namespace detail

struct WaitForSeconds : detail::WaitBase {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const { Record(h, WaitKind::GameTime, seconds); }
};

struct WaitForSecondsRealtime : detail::WaitBase {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const { Record(h, WaitKind::RealTime, seconds); }
};

struct NextFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const { Record(h, WaitKind::NextFrame, 0); }
};

struct EndOfFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const { Record(h, WaitKind::EndOfFrame, 0); }
};

struct WaitUntil : detail::WaitBase {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) {
        Record(h, WaitKind::Until, 0);
        h.promise().fate->until = std::move(predicate);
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
    void await_suspend(Routine::Handle h) {
        Record(h, WaitKind::Routine, 0);
        h.promise().fate->waitingOn = routine.fate();
        routine.fate()->waiter = h.promise().fate;
    }
};

}  // namespace deadeye
