// `deadeye play` with an input script instead of the mouse, and with its session recorded
// as a script, under a virtual X display with Mesa's software renderer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "ChildProcess.h"
#include "support/ProcessRunner.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace deadeye {
namespace {

class WindowScriptTest : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so a machine without the tool reports
    // skipped tests, not failures.
    void SetUp() override {
        if (!test::ChildProcess::FindOnPath("xvfb-run"))
            GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb); the window cannot be tested";
    }

    // `deadeye play` on the menu fixture in a virtual display of its own.
    test::ProcessResult Play(const std::vector<std::string>& playArguments) {
        // Gives a number from 200 to 899 that depends on the process, so tests running side by
        // side start from different displays: pid 1000 gives 200 + 1350 % 700 = 850. The -a option
        // moves on to a free number if that one is taken.
        const std::string display = std::to_string(200 + (getpid() + 350) % 700);
        std::vector<std::string> args{"xvfb-run", "-a", "-n", display, "-f", (folder.Path() / "Xauthority").string(),
                                      "-s", "-screen 0 1280x720x24", DEADEYE_BINARY, "play", "--data-dir",
                                      (folder.Path() / "data").string(), "--content-dir",
                                      test::FixturePath("script-content"), "--fps", "-1"};
        // The caller's arguments go last, after the options of play that are the same in every
        // run.
        args.insert(args.end(), playArguments.begin(), playArguments.end());
        // Mesa keeps a few allocations for the life of the process.
        return test::ChildProcess(args, {"LIBGL_ALWAYS_SOFTWARE=1", "ASAN_OPTIONS=detect_leaks=0"}).Finish();
    }
    std::string File(const char* name, const std::string& text) {
        const auto file = folder.Path() / name;
        test::TempFolder::WriteBytes(file, text);
        return file.string();
    }
    // Holds the data folder, the scripts and the recording of one test. A test that runs the
    // program twice uses the same data folder both times.
    test::TempFolder folder;
};

TEST_F(WindowScriptTest, AScriptPlaysTheWindowAndEndsByItsLastLine) {
    struct Case {
        // One command per line; the failing case names its line by number, counted from 1.
        const char* script;
        int status;
        const char* said;
    };
    for (const Case& c : {Case{"click \"PLAY\"\nuntil-active Canvas/Levels 2\nclick \"Start\"\nexpect-active Canvas/Levels/Ready\n", 0,
                               "by the script"},
                          Case{"click \"PLAY\"\nexpect-active Canvas/Home\n", 2, "window.txt:2: Canvas/Home is not active\n"}}) {
        auto result = Play({"--script", File("window.txt", c.script)});
        EXPECT_EQ(result.status, c.status) << result.output;
        EXPECT_NE(result.output.find(c.said), std::string::npos) << result.output;
    }
}

TEST_F(WindowScriptTest, ARecordedSessionHoldsEveryFrameAndReplaysHeadlessOnTheSameClock) {
    const std::string record = (folder.Path() / "session.txt").string();
    // The frame limit ends the session, as nobody is there to close the window.
    auto played = Play({"--scene", "Menu", "--record", record, "--frames", "12"});
    ASSERT_EQ(played.status, 0) << played.output;
    const std::string text = test::TempFolder::ReadBytes(record);
    std::istringstream lines(text);
    std::string line;
    int frames = 0;
    double seconds = 0;
    while (std::getline(lines, line))
        if (line.rfind("frame ", 0) == 0) {
            ++frames;
            // Skips the six characters of "frame " and reads the number after them. The sum is the
            // clock the replay should stop at.
            seconds += std::stod(line.substr(6));
        }
    EXPECT_EQ(frames, 12) << text;
    // The screen size must directly follow the note, ahead of the first frame.
    EXPECT_NE(text.find("# replay with: deadeye run --scene Menu --seed 1 --script FILE\nscreen 1280 720\n"), std::string::npos) << text;

    auto replayed = test::RunDeadeye({"run", "--data-dir", (folder.Path() / "data").string(), "--content-dir",
                                      test::FixturePath("script-content"), "--script", record});
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    std::ostringstream closing;
    // A stream prints a double with six significant digits by default, so the sum is rounded that
    // way before it is looked for in the program's closing line.
    closing << "stopped after 12 frames, " << seconds << " s, scene 'Menu'";
    EXPECT_NE(replayed.output.find(closing.str()), std::string::npos) << closing.str() << "\n" << replayed.output;
}

}  // namespace
}  // namespace deadeye
