// The fault seam's state, shared by every thread that touches files.
#include "platform/files/FileFaults.h"

#include <atomic>
#include <mutex>
#include <string>

namespace deadeye {

namespace {

// Holds one process-wide fault plan and decides for each announced call whether it fails. Arm sets
// the plan and restarts the count, Check counts matching calls and answers the planned error, and
// Disarm only switches the plan off, so Calls and Delivered still report afterwards. The mutex
// guards the plan and counters; the atomic flag lets Check answer without it while disarmed.
struct FaultState {
    std::atomic<bool> armed{false};
    std::mutex mutex;
    long failing = -1;
    long count = 1;
    int error = 0;
    std::string only;
    long calls = 0;
    bool delivered = false;
};

FaultState& State() {
    static FaultState state;
    return state;
}

}  // namespace

void FileFaults::Arm(long failing, int error, std::string_view only, long count) {
    FaultState& state = State();
    std::lock_guard lock(state.mutex);
    state.failing = failing;
    state.count = count;
    state.error = error;
    state.only = only;
    state.calls = 0;
    state.delivered = false;
    state.armed = true;
}

void FileFaults::Disarm() {
    FaultState& state = State();
    std::lock_guard lock(state.mutex);
    state.armed = false;
}

long FileFaults::Calls() {
    FaultState& state = State();
    std::lock_guard lock(state.mutex);
    return state.calls;
}

bool FileFaults::Delivered() {
    FaultState& state = State();
    std::lock_guard lock(state.mutex);
    return state.delivered;
}

bool FileFaults::Armed() { return State().armed; }

int FileFaults::Check(std::string_view call) {
    FaultState& state = State();
    if (!state.armed) return 0;
    std::lock_guard lock(state.mutex);
    // Looks at the flag again, since Disarm may have run before the lock was taken.
    if (!state.armed || (!state.only.empty() && state.only != call)) return 0;
    const long number = state.calls++;
    // With failing 2 and count 2, calls 2 and 3 fail, while 0, 1 and 4 go through but are still
    // counted.
    if (state.failing < 0 || number < state.failing || number >= state.failing + state.count) return 0;
    state.delivered = true;
    return state.error;
}

}  // namespace deadeye
