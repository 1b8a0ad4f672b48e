// Runs the deadeye executable as a child process and collects its output.
#pragma once

#include <string>
#include <vector>

namespace deadeye::test {

struct ProcessResult {
    int status = -1;     // exit status, or -1 when it did not exit normally
    std::string output;  // stdout and stderr together
};

// Runs the built deadeye binary with the arguments (no shell involved).
ProcessResult RunDeadeye(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});

}  // namespace deadeye::test
