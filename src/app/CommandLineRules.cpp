// Value and combination rules of the deadeye options.
#include "app/CommandLineRules.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <vector>

#include "app/HeadlessRun.h"
#include "platform/log/PrintableText.h"

namespace deadeye {

namespace {

// A finite number from min to max; above min only, when min itself is not allowed.
CLI::Validator FiniteNumber(double min, double max, bool minAllowed, const std::string& description) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0;
            const bool number = CLI::detail::lexical_cast(text, value);
            if (number && std::isfinite(value) && (minAllowed ? value >= min : value > min) && value <= max) return "";
            return "must be " + description + ", not " + text;
        },
        description);
}

CLI::Validator NotEmpty() {
    return CLI::Validator([](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; },
                          "not empty");
}

// The window's pacing: -1 for as fast as possible, otherwise at least one frame a second.
CLI::Validator FrameRate() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int rate = 0;
            if (CLI::detail::lexical_cast(text, rate) && (rate == -1 || rate >= 1)) return "";
            return "must be -1 (as fast as possible) or a rate of at least 1, not " + text;
        },
        "-1 or at least 1");
}

CLI::Validator MissionRangeText() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (CommandLineRules::ParseMissionRange(text)) return "";
            return "must be a range FIRST-LAST of mission indexes from 0, FIRST at most LAST, not " + text;
        },
        "FIRST-LAST");
}

double NumberOr(const CLI::Option& option, double fallback) {
    return option.count() > 0 ? option.as<double>() : fallback;
}

void ApplyToRun(CLI::App& run) {
    CLI::Option* mission = run.get_option("--mission");
    CLI::Option* frames = run.get_option("--frames");
    CLI::Option* seconds = run.get_option("--seconds");
    CLI::Option* frameTime = run.get_option("--frame-time");
    frames->check(CLI::Range(1L, CommandLineRules::kMaxFrames));
    seconds->check(FiniteNumber(0, HUGE_VAL, false, "a number of seconds above 0"));
    frameTime->check(FiniteNumber(CommandLineRules::kMinFrameTime, CommandLineRules::kMaxFrameTime, true,
                                  "a number of seconds from 0.0001 to 1"));
    CLI::Option* missions = run.get_option("--missions");
    missions->check(MissionRangeText());
    // A mission runs until it ends, in the gameplay scene; the bot's options need one (or a
    // range of them).
    for (CLI::Option* option : {frames, seconds, run.get_option("--scene")}) option->excludes(mission)->excludes(missions);
    missions->excludes(mission);
    const std::vector<CLI::Option*> missionOptions{run.get_option("--bot"), run.get_option("--mode"),
                                                   run.get_option("--shoot-civilians")};
    run.callback([missionOptions, seconds, frameTime, frames, mission, missions] {
        const bool anyMission = mission->count() > 0 || missions->count() > 0;
        for (const CLI::Option* option : missionOptions)
            if (option->count() > 0 && !anyMission) throw CLI::RequiresError(option->get_name(), "--mission or --missions");
        if (frames->count() > 0 || anyMission) return;
        const HeadlessOptions defaults;
        const double count = NumberOr(*seconds, defaults.seconds) / NumberOr(*frameTime, defaults.frameTime);
        if (count > static_cast<double>(CommandLineRules::kMaxFrames))
            throw CLI::ValidationError("--seconds", "makes more than " + std::to_string(CommandLineRules::kMaxFrames) +
                                                        " frames of --frame-time");
    });
}

}  // namespace

std::optional<CommandLineRules::MissionRange> CommandLineRules::ParseMissionRange(const std::string& text) {
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) return std::nullopt;
    auto index = [](const std::string& digits) -> std::optional<int> {
        int value = 0;
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        return value;
    };
    const std::optional<int> first = index(text.substr(0, dash)), last = index(text.substr(dash + 1));
    if (!first || !last || *first > *last) return std::nullopt;
    return MissionRange{*first, *last};
}

void CommandLineRules::Apply(CLI::App& app) {
    for (const char* name : {"--data-dir", "--content-dir", "--log-file"}) app.get_option(name)->check(NotEmpty());
    ApplyToRun(*app.get_subcommand("run"));
    CLI::App& play = *app.get_subcommand("play");
    play.get_option("--screenshot")->check(NotEmpty());
    play.get_option("--fps")->check(FrameRate());
}

std::optional<int> CommandLineRules::Parse(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and the version are "errors" that end the parse successfully.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
        return Refuse(e.what());
    }
    return std::nullopt;
}

int CommandLineRules::Refuse(const std::string& reason) {
    std::cerr << "deadeye: " << PrintableText::Of(reason) << " (deadeye --help lists the options)\n";
    return kUsageStatus;
}

}  // namespace deadeye
