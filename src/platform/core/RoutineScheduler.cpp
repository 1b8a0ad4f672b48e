// Routine resumption in frame order.
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace deadeye {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Line("routine stopped by an exception: ", e.what());
    } catch (...) {
        Log::Write("routine stopped by an exception");
    }
    state->finished = true;
}

void detail::WaitBase::Record(RoutineState& state, WaitKind kind, double seconds) {
    state.wait = kind;
    state.readyFrame = Time::frameCount + 1;
    if (kind == WaitKind::GameTime) state.wakeAt = Time::time + seconds;
    if (kind == WaitKind::RealTime) state.wakeAt = Time::realtimeSinceStartup + seconds;
    if (kind == WaitKind::EndOfFrame && World::HasCurrent() &&
        World::Current().routines().endOfFrameDone() < Time::frameCount)
        state.readyFrame = Time::frameCount;
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(const Behaviour* owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    std::shared_ptr<RoutineState> state = handle.promise().state;
    state->handle = handle;
    state->owner = owner;
    Resume(*state);
    if (state->handle) routines_.push_back(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Release(RoutineState& state) {
    if (state.handle) {
        auto handle = std::exchange(state.handle, {});
        handle.destroy();
    }
}

void RoutineScheduler::Resume(RoutineState& state) {
    state.wait = WaitKind::None;
    state.running = true;
    state.handle.resume();
    state.running = false;
    if (state.finished || state.stopped) {
        Release(state);
        dirty_ = true;
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished || state->stopped) return;
    state->stopped = true;
    dirty_ = true;
    // A routine that stops itself is released when its step returns.
    if (!state->running) Release(*state);
}

void RoutineScheduler::StopOwnedBy(const Behaviour* owner) {
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i]->owner == owner) Stop(routines_[i]);
}

void RoutineScheduler::StopAll() {
    for (std::size_t i = 0; i < routines_.size(); ++i) Stop(routines_[i]);
    Compact();
}

void RoutineScheduler::ResumeTimed() {
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& state = *routines_[i];
        if (!state.handle || state.running || state.readyFrame > Time::frameCount) continue;
        bool ready = false;
        switch (state.wait) {
            case WaitKind::GameTime: ready = Time::time >= state.wakeAt; break;
            case WaitKind::RealTime: ready = Time::realtimeSinceStartup >= state.wakeAt; break;
            case WaitKind::NextFrame: ready = true; break;
            case WaitKind::Until: ready = state.until && state.until(); break;
            case WaitKind::Routine:
                ready = !state.waitingOn || state.waitingOn->finished || state.waitingOn->stopped;
                break;
            case WaitKind::None:
            case WaitKind::EndOfFrame: break;
        }
        if (ready) {
            state.until = nullptr;
            state.waitingOn.reset();
            Resume(*routines_[i]);
        }
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& state = *routines_[i];
        if (state.handle && !state.running && state.wait == WaitKind::EndOfFrame && state.readyFrame <= Time::frameCount)
            Resume(state);
    }
    endOfFrameDone_ = Time::frameCount;
    Compact();
}

void RoutineScheduler::Compact() {
    if (!dirty_) return;
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return !s->handle; });
    dirty_ = false;
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                  [](const std::shared_ptr<RoutineState>& s) { return s->handle != nullptr; }));
}

}  // namespace deadeye
