// A headless run stopped from outside by SIGINT or SIGTERM: it finishes the frame it is in,
// keeps its whole transcript even through a pipe, leaves no temporary file behind and exits
// with 128 plus the signal's number.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "ChildProcess.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

std::string LastLine(const std::string& output) {
    const std::string trimmed = output.substr(0, output.find_last_not_of('\n') + 1);
    return trimmed.substr(trimmed.rfind('\n') + 1);
}

TEST(InterruptedRunTest, ASignalEndsTheRunAfterItsFrameWithTheSignalsStatus) {
    struct Case {
        std::vector<std::string> arguments;
        std::string started;  // a line printed once the run is under way
        int signal;
        int status;
        std::string stopped;  // printed after the last frame
    };
    const std::vector<std::string> scene{"run", "--scene", "Sandbox", "--frames", "1000000", "--realtime"};
    const std::vector<std::string> mission{"run", "--mode", "0", "--mission", "0", "--bot", "--realtime"};
    for (const Case& c : {Case{scene, "running scene 'Sandbox' headless", SIGINT, 130, "stopped after "},
                          Case{scene, "running scene 'Sandbox' headless", SIGTERM, 143, "stopped after "},
                          Case{mission, "mission 0 of mode 0 starts", SIGINT, 130, " outcome: interrupted after "},
                          Case{mission, "mission 0 of mode 0 starts", SIGTERM, 143, " outcome: interrupted after "}}) {
        SCOPED_TRACE(c.arguments[1] + " " + c.arguments[2] + ", signal " + std::to_string(c.signal));
        test::TempFolder folder;
        std::vector<std::string> arguments{DEADEYE_BINARY};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        arguments.insert(arguments.end(), {"--data-dir", folder.Path().string()});
        test::ChildProcess child(arguments);
        ASSERT_TRUE(child.WaitForOutput(c.started)) << child.output();
        ASSERT_TRUE(child.Signal(c.signal));
        auto result = child.Finish();
        EXPECT_EQ(result.status, c.status) << result.output;
        EXPECT_NE(result.output.find(c.stopped), std::string::npos) << result.output;
        EXPECT_EQ(LastLine(result.output), std::string("the run was interrupted by ") + (c.signal == SIGINT ? "SIGINT" : "SIGTERM"))
            << result.output;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "a temporary file is left: " << name;
            EXPECT_FALSE(name.ends_with("-journal")) << "a preference write was left half done: " << name;
        }
    }
}

}  // namespace
}  // namespace deadeye
