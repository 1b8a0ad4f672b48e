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

// What --missions takes: a count of missions to win through the menus, or a range of
// mission indexes played in turn.
CLI::Validator MissionsText() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (CommandLineRules::ParseMissionCount(text) || CommandLineRules::ParseMissionRange(text)) return "";
            return "must be a count from 1 to " + std::to_string(CommandLineRules::kMaxMissionCount) +
                   " or a range FIRST-LAST of mission indexes from 0, FIRST at most LAST, not " + text;
        },
        "N or FIRST-LAST");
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
    missions->check(MissionsText());
    CLI::Option* bot = run.get_option("--bot");
    CLI::Option* scene = run.get_option("--scene");
    // A mission runs until it ends, in the gameplay scene; the bot's options need one, a range
    // of them, or (a count of missions) the game played from its scene through the menus.
    for (CLI::Option* option : {frames, seconds, scene}) option->excludes(mission);
    for (CLI::Option* option : {frames, seconds}) option->excludes(missions);
    missions->excludes(mission);
    const std::vector<CLI::Option*> missionOptions{bot, run.get_option("--mode"), run.get_option("--shoot-civilians")};
    run.callback([missionOptions, seconds, frameTime, frames, mission, missions, bot, scene] {
        const bool anyMission = mission->count() > 0 || missions->count() > 0;
        for (const CLI::Option* option : missionOptions)
            if (option->count() > 0 && !anyMission) throw CLI::RequiresError(option->get_name(), "--mission or --missions");
        if (missions->count() > 0) {
            const std::string text = missions->as<std::string>();
            if (CommandLineRules::ParseMissionCount(text) && bot->count() == 0)
                throw CLI::RequiresError("--missions", "--bot");
            if (CommandLineRules::ParseMissionRange(text) && scene->count() > 0)
                throw CLI::ExcludesError("--scene", "--missions FIRST-LAST");
        }
        if (frames->count() > 0 || anyMission) return;
        const HeadlessOptions defaults;
        const double count = NumberOr(*seconds, defaults.seconds) / NumberOr(*frameTime, defaults.frameTime);
        if (count > static_cast<double>(CommandLineRules::kMaxFrames))
            throw CLI::ValidationError("--seconds", "makes more than " + std::to_string(CommandLineRules::kMaxFrames) +
                                                        " frames of --frame-time");
    });
}

// A script decides how long the run lasts and who plays; a recording is of a person playing.
// A screenshot is the last frame of a run of known length: its frames, or its script's.
void ApplyToScripts(CLI::App& run, CLI::App& play) {
    CLI::Option* runScript = run.get_option("--script");
    runScript->check(CLI::ExistingFile);
    for (const char* name : {"--frames", "--seconds", "--bot", "--shoot-civilians"}) runScript->excludes(run.get_option(name));
    CLI::Option* playScript = play.get_option("--script");
    CLI::Option* playFrames = play.get_option("--frames");
    CLI::Option* screenshot = play.get_option("--screenshot");
    CLI::Option* record = play.get_option("--record");
    playScript->check(CLI::ExistingFile);
    record->check(NotEmpty());
    for (CLI::Option* option : {playFrames, record}) playScript->excludes(option);
    record->excludes(screenshot);
    play.callback([screenshot, playFrames, playScript] {
        if (screenshot->count() > 0 && playFrames->count() == 0 && playScript->count() == 0)
            throw CLI::RequiresError("--screenshot", "--frames or --script");
    });
}

}  // namespace

namespace {
// A whole number written with digits only; nothing for anything else or one too large for an int.
std::optional<int> DigitsValue(const std::string& digits) {
    int value = 0;
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}
}  // namespace

std::optional<CommandLineRules::MissionRange> CommandLineRules::ParseMissionRange(const std::string& text) {
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) return std::nullopt;
    const std::optional<int> first = DigitsValue(text.substr(0, dash)), last = DigitsValue(text.substr(dash + 1));
    if (!first || !last || *first > *last) return std::nullopt;
    return MissionRange{*first, *last};
}

std::optional<int> CommandLineRules::ParseMissionCount(const std::string& text) {
    const std::optional<int> count = DigitsValue(text);
    if (!count || *count < 1 || *count > kMaxMissionCount) return std::nullopt;
    return count;
}

void CommandLineRules::Apply(CLI::App& app) {
    for (const char* name : {"--data-dir", "--content-dir", "--log-file"}) app.get_option(name)->check(NotEmpty());
    ApplyToRun(*app.get_subcommand("run"));
    CLI::App& play = *app.get_subcommand("play");
    play.get_option("--screenshot")->check(NotEmpty());
    play.get_option("--fps")->check(FrameRate());
    ApplyToScripts(*app.get_subcommand("run"), play);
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
