// A program run as a child process, for tests that watch its output while it runs and send
// it signals: stdout and stderr come through one pipe; the given environment variables
// replace inherited ones of the same name.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "support/ProcessRunner.h"

namespace deadeye::test {

class ChildProcess {
public:
    // Starts the program (found on PATH when the name has no slash).
    ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});
    // A child still running then is killed.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads output until it holds the text: false when the program ended first, or when a
    // minute passed without it (a guard against a hang, not a speed check).
    bool WaitForOutput(const std::string& text);
    // Sends the signal to the child or, given a program name, to the child's own child
    // running that program (the game under a wrapper such as xvfb-run).
    bool Signal(int signal, const std::string& program = "");
    // Waits for the exit and returns the status and all the output.
    ProcessResult Finish();
    // What the program wrote so far.
    const std::string& output() const { return result_.output; }

    static std::optional<std::string> FindOnPath(const std::string& program);

private:
    // Reads what the pipe has within the wait: the bytes read, 0 for none, -1 at its end.
    long ReadAvailable(int waitMilliseconds);

    pid_t pid_ = -1;
    int output_ = -1;
    bool finished_ = false;
    ProcessResult result_;
};

}  // namespace deadeye::test
