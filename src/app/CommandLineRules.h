// What a deadeye command line must satisfy beyond the types of its options: value ranges,
// options that mean something only together, and one usage exit status for every refusal,
// so that a script tells a mistyped command from a lost mission (exit 1).
#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace deadeye {

class CommandLineRules {
public:
    static constexpr int kUsageStatus = 64;
    // The longest run: about six months of frames at 60 per second.
    static constexpr long kMaxFrames = 1'000'000'000;
    static constexpr double kMinFrameTime = 0.0001;  // seconds
    static constexpr double kMaxFrameTime = 1;

    // A range of missions played in turn: "FIRST-LAST", mission indexes from 0.
    struct MissionRange {
        int first = 0, last = 0;
    };
    // The range the text names; nothing for anything but two indexes joined by '-' with FIRST
    // at most LAST.
    static std::optional<MissionRange> ParseMissionRange(const std::string& text);
    // The most missions a menu walk may be asked to win.
    static constexpr int kMaxMissionCount = 1'000'000;
    // A count of missions to win through the menus: digits only, 1 to kMaxMissionCount.
    static std::optional<int> ParseMissionCount(const std::string& text);

    // Adds the rules to the options the command line declared, found by their names.
    static void Apply(CLI::App& app);
    // Parses the arguments. The status to stop with: 0 after printing the help or the
    // version, the usage status (with one line on stderr) for a refused command line;
    // nothing when the command should run.
    static std::optional<int> Parse(CLI::App& app, int argc, char** argv);
    // Refuses the command line for a reason found after parsing: one line on stderr.
    static int Refuse(const std::string& reason);
};

}  // namespace deadeye
