// Command lines the deadeye executable refuses before it runs anything: each gets one line
// on stderr and the usage status, which no run result (0 done, 1 mission lost, ...) shares.
#include <gtest/gtest.h>

#include "support/ProcessRunner.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

// The same number that sysexits.h calls EX_USAGE.
constexpr int kUsageStatus = 64;

// Output without a line break comes back whole, because substr cuts an npos length to what is
// there.
std::string FirstLine(const std::string& output) { return output.substr(0, output.find('\n')); }

// The line is stored without the closing help hint and line break, which the test adds to every
// row.
struct Refusal {
    std::vector<std::string> arguments;
    std::string line;  // the whole output
};

// Joins the arguments for failure messages. An empty one is written as two quotes so that it stays
// visible: "--data-dir" followed by an empty value prints as --data-dir "".
std::string Printed(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& a : arguments) text += (text.empty() ? "" : " ") + (a.empty() ? "\"\"" : a);
    return text;
}

TEST(CommandLineValidationTest, RefusesValuesAndCombinationsThatCannotRunWithOneLineAndTheUsageStatus) {
    // Every refusal ends with this hint, so a change of its wording is made here once and not in
    // each row.
    const std::string help = " (deadeye --help lists the options)";
    // The rows cover values out of range, options that need or exclude one another, empty paths, a
    // missing key and a log file that cannot be opened. The frame limit also holds for a computed
    // count: 2e5 seconds at 0.0001 s a frame make 2e9 frames, twice the 1e9 allowed. Values are
    // echoed as typed, which is why " 0-1" leaves two spaces in its message. In the last row the
    // line break comes back as a backslash and an n, so that a value cannot split the message into
    // two lines.
    const std::vector<Refusal> refusals{
        {{"run", "--frames", "-5"}, "deadeye: --frames: Value -5 not in range 1 to 1000000000"},
        {{"run", "--frames", "0"}, "deadeye: --frames: Value 0 not in range 1 to 1000000000"},
        {{"run", "--seconds", "-5"}, "deadeye: --seconds: must be a number of seconds above 0, not -5"},
        {{"run", "--seconds", "nan"}, "deadeye: --seconds: must be a number of seconds above 0, not nan"},
        {{"run", "--seconds", "inf"}, "deadeye: --seconds: must be a number of seconds above 0, not inf"},
        {{"run", "--seconds", "1e30"}, "deadeye: --seconds: makes more than 1000000000 frames of --frame-time"},
        {{"run", "--seconds", "2e5", "--frame-time", "0.0001"},
         "deadeye: --seconds: makes more than 1000000000 frames of --frame-time"},
        {{"run", "--frame-time", "nan"}, "deadeye: --frame-time: must be a number of seconds from 0.0001 to 1, not nan"},
        {{"run", "--frame-time", "1e-12"}, "deadeye: --frame-time: must be a number of seconds from 0.0001 to 1, not 1e-12"},
        {{"run", "--frame-time", "1e30"}, "deadeye: --frame-time: must be a number of seconds from 0.0001 to 1, not 1e30"},
        {{"play", "--fps", "0"}, "deadeye: --fps: must be -1 (as fast as possible) or a rate of at least 1, not 0"},
        {{"play", "--fps", "-5"}, "deadeye: --fps: must be -1 (as fast as possible) or a rate of at least 1, not -5"},
        {{"run", "--bot"}, "deadeye: --bot requires --mission or --missions"},
        {{"run", "--missions", "2"}, "deadeye: --missions requires --bot"},
        {{"run", "--bot", "--missions", "2", "--frames", "10"}, "deadeye: --frames excludes --missions"},
        {{"run", "--bot", "--missions", "0-1", "--scene", "Startup"}, "deadeye: --scene excludes --missions FIRST-LAST"},
        {{"run", "--mode", "1"}, "deadeye: --mode requires --mission or --missions"},
        {{"run", "--shoot-civilians"}, "deadeye: --shoot-civilians requires --mission or --missions"},
        {{"run", "--mission", "0", "--frames", "5"}, "deadeye: --frames excludes --mission"},
        {{"run", "--mission", "0", "--seconds", "5"}, "deadeye: --seconds excludes --mission"},
        {{"run", "--mission", "0", "--scene", "Sandbox"}, "deadeye: --scene excludes --mission"},
        {{"run", "--missions", "2-1"}, "deadeye: --missions: must be a count from 1 to 1000000 or a range FIRST-LAST of mission indexes from 0, FIRST at most LAST, not 2-1"},
        {{"run", "--missions", "a-b"}, "deadeye: --missions: must be a count from 1 to 1000000 or a range FIRST-LAST of mission indexes from 0, FIRST at most LAST, not a-b"},
        {{"run", "--missions", "-1-2"}, "deadeye: --missions: must be a count from 1 to 1000000 or a range FIRST-LAST of mission indexes from 0, FIRST at most LAST, not -1-2"},
        {{"run", "--missions", "0-"}, "deadeye: --missions: must be a count from 1 to 1000000 or a range FIRST-LAST of mission indexes from 0, FIRST at most LAST, not 0-"},
        {{"run", "--missions", "1-2-3"}, "deadeye: --missions: must be a count from 1 to 1000000 or a range FIRST-LAST of mission indexes from 0, FIRST at most LAST, not 1-2-3"},
        {{"run", "--missions", " 0-1"}, "deadeye: --missions: must be a count from 1 to 1000000 or a range FIRST-LAST of mission indexes from 0, FIRST at most LAST, not  0-1"},
        {{"run", "--missions", "0-99999999999"}, "deadeye: --missions: must be a count from 1 to 1000000 or a range FIRST-LAST of mission indexes from 0, FIRST at most LAST, not 0-99999999999"},
        {{"run", "--missions", "0-1", "--mission", "0"}, "deadeye: --mission excludes --missions"},
        {{"run", "--bot", "--missions", "0"}, "deadeye: --missions: must be a count from 1 to 1000000 or a range FIRST-LAST of mission indexes from 0, FIRST at most LAST, not 0"},
        {{"run", "--missions", "0-1", "--frames", "5"}, "deadeye: --frames excludes --missions"},
        {{"run", "--frames", "1", "--data-dir", ""}, "deadeye: --data-dir: must not be empty"},
        {{"run", "--frames", "1", "--content-dir", ""}, "deadeye: --content-dir: must not be empty"},
        {{"play", "--frames", "1", "--screenshot", ""}, "deadeye: --screenshot: must not be empty"},
        {{"play", "--screenshot", "shot.png"}, "deadeye: --screenshot requires --frames or --script"},
        {{"run", "--frames", "1", "--log-file", "/nonexistent/deadeye.log"},
         "deadeye: --log-file: cannot open /nonexistent/deadeye.log: No such file or directory"},
        {{"run", "--frames", "many"}, "deadeye: --frames: Value many not in range 1 to 1000000000"},
        {{"prefs", "get"}, "deadeye: key is required"},
        {{"run", "--frames", "1\nrunning scene"}, "deadeye: --frames: Value 1\\nrunning scene not in range 1 to 1000000000"},
    };
    for (const Refusal& refusal : refusals) {
        auto result = test::RunDeadeye(refusal.arguments);
        EXPECT_EQ(result.status, kUsageStatus) << Printed(refusal.arguments) << "\n" << result.output;
        // Compares the whole output, not a part of it: a second message, or a line showing that
        // the run had begun, fails the row.
        EXPECT_EQ(result.output, refusal.line + help + "\n") << Printed(refusal.arguments);
    }
}

// The counterpart of the refusals: values on or near the limits have to run, so a range check that
// became too strict shows up here.
TEST(CommandLineValidationTest, RunsTheValuesAtTheEdgesOfTheRanges) {
    test::TempFolder folder;
    struct Accepted {
        std::vector<std::string> arguments;
        std::string closing;
    };
    // A part of a frame counts as a whole one: 0.001 s is less than the default sixtieth, yet one
    // frame runs and 0.0166667 s is reported. One second at a frame time of 1 is exactly one
    // frame. In the last row 0.001 / 0.0001 has to give 10; rounding up a tiny floating-point
    // excess would make it 11.
    for (const Accepted& accepted : {
             Accepted{{"--frames", "1"}, "stopped after 1 frames, 0.0166667 s"},
             Accepted{{"--seconds", "0.001"}, "stopped after 1 frames, 0.0166667 s"},
             Accepted{{"--seconds", "1", "--frame-time", "1"}, "stopped after 1 frames, 1 s"},
             Accepted{{"--seconds", "0.001", "--frame-time", "0.0001"}, "stopped after 10 frames, 0.001 s"},
         }) {
        // The four runs use the same temporary folder one after another, which keeps them out of
        // the player's own data.
        std::vector<std::string> arguments{"run", "--scene", "Sandbox", "--data-dir", folder.Path().string()};
        arguments.insert(arguments.end(), accepted.arguments.begin(), accepted.arguments.end());
        auto result = test::RunDeadeye(arguments);
        EXPECT_EQ(result.status, 0) << Printed(arguments) << "\n" << result.output;
        // Only the first line is compared in full, as the rest may hold other output. No seed is
        // passed, so this also fixes 1 as the default.
        EXPECT_EQ(FirstLine(result.output), "running scene 'Sandbox' headless, seed 1") << Printed(arguments);
        // Searched for anywhere in the output, because the closing text comes after the opening
        // line and whatever the scene prints.
        EXPECT_NE(result.output.find(accepted.closing), std::string::npos) << Printed(arguments) << "\n" << result.output;
    }
}

}  // namespace
}  // namespace deadeye
