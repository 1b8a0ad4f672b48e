// Signal handlers that only record the request.
#include "platform/app/InterruptRequest.h"

#include <csignal>

#include "platform/log/Log.h"

namespace deadeye {

namespace {

volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void Record(int signal) { caughtSignal = signal; }

}  // namespace

void InterruptRequest::Install() {
    struct sigaction action {};
    action.sa_handler = Record;
    sigemptyset(&action.sa_mask);
    // Blocking calls restart; the default comes back after the first signal.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int InterruptRequest::signal() { return caughtSignal; }

int InterruptRequest::exitStatus() { return 128 + caughtSignal; }

int InterruptRequest::LogAndExitStatus() {
    Log::Line("the run was ", description());
    return exitStatus();
}

const char* InterruptRequest::description() {
    const int caught = caughtSignal;
    return caught == SIGINT ? "interrupted by SIGINT" : caught == SIGTERM ? "interrupted by SIGTERM" : "not interrupted";
}

}  // namespace deadeye
