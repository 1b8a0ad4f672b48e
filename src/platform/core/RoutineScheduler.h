// Keeps the running routines of a world and resumes each when its wait is over.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/WakeTimes.h"

namespace deadeye {

class Behaviour;

class RoutineScheduler {
public:
    ~RoutineScheduler();

    // Runs the first step now; the routine joins the list if it did not finish.
    RoutineHandle Start(const Behaviour* owner, Routine routine);
    void Stop(const std::shared_ptr<RoutineFate>& fate);
    void StopOwnedBy(const Behaviour* owner);
    void StopAll();

    // Resumes routines waiting on game time, real time, the next frame, a predicate or
    // another routine.
    void ResumeTimed();
    // Resumes routines waiting for the end of the frame.
    void ResumeEndOfFrame();

    std::size_t runningCount() const;
    // False when a routine may go on in the next frame whatever the clocks say (it waits for
    // the next frame, the end of a frame, a condition or a routine that has ended); otherwise
    // brings wake forward to the earliest timed wait.
    bool OnlyTimedWaits(WakeTimes& wake) const;
    // The frame whose end-of-frame pass has already run, so a wait made in it lands next frame.
    long endOfFrameDone() const { return endOfFrameDone_; }
    // Counts a wait for the end of the frame, so frames without one skip that pass.
    void NoteEndOfFrameWait() { ++endOfFrameWaits_; }

private:
    void Resume(Routine::Handle handle);
    void ResumeWaiterOf(const std::shared_ptr<RoutineFate>& ended);
    void Compact();

    std::vector<Routine::Handle> routines_;
    long endOfFrameDone_ = -1;
    std::size_t endOfFrameWaits_ = 0;
    bool dirty_ = false;
};

}  // namespace deadeye
