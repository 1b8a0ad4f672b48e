// `deadeye run`: the same frame loop without a window, on a manual clock, printing the
// engine log as its transcript.
#include <gtest/gtest.h>

#include <chrono>

#include "support/ProcessRunner.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

class HeadlessRunTest : public ::testing::Test {
protected:
    test::ProcessResult Run(std::vector<std::string> arguments) {
        // Puts the data folder inside the scratch folder, so no run reads or changes a player's
        // own data. Runs within one test share that folder; the next test starts with a fresh
        // fixture.
        arguments.insert(arguments.begin(), {"run", "--data-dir", (folder.Path() / "data").string()});
        return test::RunDeadeye(arguments);
    }
    test::TempFolder folder;
};

TEST_F(HeadlessRunTest, RunsTheSandboxForFramesOrSecondsOfTheManualClock) {
    struct Case {
        std::vector<std::string> arguments;
        const char* closing;
    };
    // With the default step of 1/60 s, 120 frames last 2 s and 3 s take 180 frames; a step of 0.05
    // s fits 20 times into 1 s.
    for (const Case& c : {Case{{"--frames", "120"}, "stopped after 120 frames, 2 s, scene 'Sandbox'"},
                          Case{{"--seconds", "3"}, "stopped after 180 frames, 3 s, scene 'Sandbox'"},
                          Case{{"--seconds", "1", "--frame-time", "0.05"}, "stopped after 20 frames, 1 s, scene 'Sandbox'"}}) {
        std::vector<std::string> arguments{"--scene", "Sandbox", "--seed", "7"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        auto result = Run(arguments);
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_NE(result.output.find("running scene 'Sandbox' headless, seed 7"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(c.closing), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("Audio:"), std::string::npos) << "no sound device is opened: " << result.output;
    }
}

TEST_F(HeadlessRunTest, RealtimePacesFramesAtWallClockSpeed) {
    // A steady clock cannot jump when the system time is changed. The measured span includes
    // starting and ending the process.
    const auto started = std::chrono::steady_clock::now();
    auto result = Run({"--scene", "Sandbox", "--frames", "30", "--realtime"});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(result.status, 0) << result.output;
    // 30 frames at 1/60 s make 0.5 s, and the bound leaves 0.05 s of slack. There is no upper
    // bound, since a busy machine may take longer.
    EXPECT_GE(seconds, 0.45) << "30 frames of 1/60 s take half a second of real time";
}

}  // namespace
}  // namespace deadeye
