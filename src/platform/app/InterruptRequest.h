// SIGINT and SIGTERM as a request to stop: the frame loops finish the frame they are in,
// say that the run was interrupted and exit with 128 plus the signal's number (130, 143),
// so a run stopped from outside never ends with a torn file, a lost transcript or a
// status that reads as done.
#pragma once

namespace deadeye {

class InterruptRequest {
public:
    // Catches both signals from now on. Only the first is caught: a second one ends the
    // process at once, for a loop that does not stop.
    static void Install();
    // The signal that arrived, 0 while none has.
    static int signal();
    static bool received() { return signal() != 0; }
    // The conventional status of a process ended by the signal.
    static int exitStatus();
    // "interrupted by SIGINT" (or SIGTERM).
    static const char* description();
    // Ends an interrupted run: logs that it was interrupted and returns exitStatus().
    static int LogAndExitStatus();
};

}  // namespace deadeye
