// Routine resumption in frame order.
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace deadeye {

// Advances coroutines held in one list. Awaitables write the kind of wait, the wake time and the
// earliest frame into the promise, and the two passes, ResumeTimed and ResumeEndOfFrame, read them
// to decide which routines go on. Ending by return, exception or Stop only sets flags; the frame
// stays allocated until Compact destroys it, so a handle can still be inspected after its routine
// ended.
void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type; it is caught here, so the resume call in Resume returns
        // normally.
        throw;
    } catch (const std::exception& e) {
        Log::Line("routine stopped by an exception: ", e.what());
    } catch (...) {
        Log::Write("routine stopped by an exception");
    }
    fate->finished = true;
    ended = true;
}

void detail::WaitBase::RecordEndOfFrame(Routine::promise_type& promise) {
    if (!World::HasCurrent()) return;
    RoutineScheduler& scheduler = World::Current().routines();
    scheduler.NoteEndOfFrameWait();
    // Record has already set the next frame; this pulls it back if the pass is still to come. In
    // frame 10 with the last pass in 9 the wait is over in 10; once the pass of 10 has begun it
    // stays at 11.
    if (scheduler.endOfFrameDone() < Time::frameCount) promise.readyFrame = Time::frameCount;
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(const Behaviour* owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    std::shared_ptr<RoutineFate> fate = handle.promise().fate;
    fate->owner = owner;
    fate->frame = handle.address();
    // Listed before its first step, so even a routine that ends at once is found and destroyed by
    // Compact.
    routines_.push_back(handle);
    Resume(handle);
    return RoutineHandle(fate);
}

void RoutineScheduler::Resume(Routine::Handle handle) {
    Routine::promise_type& promise = handle.promise();
    // Cleared before resuming, because the step's next co_await writes the new wait. The running
    // flag keeps the passes from re-entering the routine and Compact from destroying its frame
    // mid-step.
    promise.wait = WaitKind::None;
    promise.running = true;
    handle.resume();
    promise.running = false;
    if (!promise.ended) return;
    dirty_ = true;
    ResumeWaiterOf(promise.fate);
}

void RoutineScheduler::ResumeWaiterOf(const std::shared_ptr<RoutineFate>& ended) {
    // A routine waiting on this one goes on in the same pass, so a chain of nested routines
    // unwinds in the frame its innermost one ends.
    std::shared_ptr<RoutineFate> waiter = ended->waiter.lock();
    // Checked before the frame is used, since the frame pointer is valid only while the routine is
    // not done.
    if (!waiter || waiter->done()) return;
    Routine::Handle parent = Routine::Handle::from_address(waiter->frame);
    Routine::promise_type& p = parent.promise();
    // The parent may be in the middle of a step or have moved on to another wait; it is resumed
    // only if it still waits on exactly this routine.
    if (p.running || p.ended || p.wait != WaitKind::Routine || waiter->waitingOn != ended) return;
    waiter->waitingOn.reset();
    Resume(parent);
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineFate>& fate) {
    if (!fate || fate->done()) return;
    // It never resumes again; its frame is released by the next compaction.
    fate->stopped = true;
    Routine::Handle::from_address(fate->frame).promise().ended = true;
    dirty_ = true;
}

void RoutineScheduler::StopOwnedBy(const Behaviour* owner) {
    for (Routine::Handle handle : routines_)
        if (handle.promise().fate->owner == owner) Stop(handle.promise().fate);
}

void RoutineScheduler::StopAll() {
    for (Routine::Handle handle : routines_) Stop(handle.promise().fate);
    Compact();
}

void RoutineScheduler::ResumeTimed() {
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Routine::Handle handle = routines_[i];
        Routine::promise_type& p = handle.promise();
        // The frame check holds back even a zero wait: WaitForSeconds of 0 made in frame 10 is not
        // resumed before frame 11.
        if (p.ended || p.running || p.readyFrame > Time::frameCount) continue;
        bool ready = false;
        switch (p.wait) {
            case WaitKind::NextFrame: ready = true; break;
            case WaitKind::GameTime: ready = Time::time >= p.wakeAt; break;
            case WaitKind::RealTime: ready = Time::realtimeSinceStartup >= p.wakeAt; break;
            case WaitKind::Until: ready = p.fate->until && p.fate->until(); break;
            // Catches waits that ResumeWaiterOf did not end: the awaited routine was stopped, or a
            // second routine waiting on it replaced this one as its waiter.
            case WaitKind::Routine: ready = !p.fate->waitingOn || p.fate->waitingOn->done(); break;
            case WaitKind::None:
            case WaitKind::EndOfFrame: break;
        }
        if (!ready) continue;
        // Dropped before resuming; clearing it afterwards would erase the predicate of a new
        // WaitUntil made in that step.
        if (p.wait == WaitKind::Until) p.fate->until = nullptr;
        if (p.wait == WaitKind::Routine) p.fate->waitingOn.reset();
        Resume(handle);
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    // Set ahead of the early return and of any resume, so waits made from here on belong to the
    // next frame even if nothing waited in this one.
    endOfFrameDone_ = Time::frameCount;
    if (endOfFrameWaits_ == 0) return;
    // Routines resumed here may wait again; those waits are counted afresh.
    endOfFrameWaits_ = 0;
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Routine::Handle handle = routines_[i];
        Routine::promise_type& p = handle.promise();
        if (p.ended || p.running || p.wait != WaitKind::EndOfFrame) continue;
        // A wait for a later frame keeps the count above zero, so the next pass is not skipped.
        if (p.readyFrame <= Time::frameCount) Resume(handle);
        else ++endOfFrameWaits_;
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (!dirty_) return;
    dirty_ = false;
    // Frames of routines that ended are destroyed here, outside any step of theirs. Destroying
    // one may run destructors that stop others, so collect first.
    std::vector<Routine::Handle> ended;
    std::erase_if(routines_, [&](Routine::Handle h) {
        // A routine stopped during its own step is kept, as its frame is still executing. Resume
        // sets dirty_ again when that step returns, and a later compaction takes it.
        if (h.promise().running || !h.promise().ended) return false;
        ended.push_back(h);
        return true;
    });
    for (Routine::Handle h : ended) h.destroy();
}

bool RoutineScheduler::OnlyTimedWaits(WakeTimes& wake) const {
    for (Routine::Handle handle : routines_) {
        const Routine::promise_type& p = handle.promise();
        if (p.ended) continue;
        switch (p.wait) {
            case WaitKind::GameTime: wake.AtGameTime(p.wakeAt); break;
            case WaitKind::RealTime: wake.AtRealTime(p.wakeAt); break;
            // It goes on when the routine it waits on ends, which that one's own wait covers.
            case WaitKind::Routine:
                if (!p.fate->waitingOn || p.fate->waitingOn->done()) return false;
                break;
            // Also covers None, the state of a routine in the middle of a step.
            default: return false;
        }
    }
    return true;
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](Routine::Handle h) { return !h.promise().ended; }));
}

}  // namespace deadeye
