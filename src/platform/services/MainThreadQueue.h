// Calls a service owes the game (event callbacks, completions), held until the frame loop runs
// them on the main thread. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/WakeTimes.h"

namespace deadeye {

class MainThreadQueue {
public:
    // `dueAt` is in seconds of real time since start-up (Time::realtimeSinceStartup); 0 runs at the next chance.
    void Post(std::function<void()> call, double dueAt = 0);
    // Runs the calls due by `now`, earliest due first and in posting order among equals. Calls posted
    // while these run wait for the next round, so a call that posts again cannot spin forever.
    std::size_t RunDue(double now);
    void Clear() { pending_.clear(); }
    bool empty() const { return pending_.empty(); }
    // The real time at which the earliest call falls due.
    void AddWakeTime(WakeTimes& wake) const {
        for (const Pending& p : pending_) wake.AtRealTime(p.dueAt);
    }

private:
    struct Pending {
        double dueAt;
        std::uint64_t order;
        std::function<void()> call;
    };
    std::vector<Pending> pending_;
    std::uint64_t posted_ = 0;
};

}  // namespace deadeye
