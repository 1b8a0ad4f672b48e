// The deadeye command line.
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/CommandLineRules.h"
#include "app/ContentCheck.h"
#include "app/ExitStatus.h"
#include "app/HeadlessRun.h"
#include "app/MenuRun.h"
#include "app/MissionCampaign.h"
#include "app/MissionRun.h"
#include "app/MissionStarter.h"
#include "app/PreferenceReport.h"
#include "app/SaveTool.h"
#include "app/SettingsCommand.h"
#include "app/WindowModule.h"
#include "platform/backends/SqlitePreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/app/Application.h"
#include "platform/files/DataFolderLock.h"
#include "platform/app/InterruptRequest.h"
#include "platform/log/Log.h"
#include "platform/log/PrintableText.h"

namespace deadeye {

namespace {
// How long a second process waits for the data folder before it says the folder is in use.
constexpr std::chrono::milliseconds kDataFolderPatience{1000};
}  // namespace

// Declares all options bound to local variables, parses, then prepares only what the chosen
// subcommand needs before handing over to it. The steps go from cheap to lasting: refusals and the
// settings list come first, then the folder lock, then the preference store. The dispatch is a
// chain of early returns, so the order of its tests decides which kind of run a mix of options
// gets.
int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Deadeye, a first-person sniper game"};
    app.set_version_flag("--version", std::string("deadeye ") + DEADEYE_VERSION);
    // No subcommand at all is allowed; that case falls through to the help text at the end.
    app.require_subcommand(0, 1);
    app.fallthrough();  // global options may follow the subcommand

    // The parser keeps references to these variables and fills them during the parse, so they have
    // to live in this function and not in an inner block.
    std::string dataDir, logFile, contentDir;
    app.add_option("--data-dir", dataDir, "folder of the save file and preferences (default $DEADEYE_DATA_DIR or $XDG_DATA_HOME/deadeye)");
    app.add_option("--content-dir", contentDir, "content folder to read scenes and data from");
    app.add_option("--log-file", logFile, "also append the engine log to this file");

    CLI::App* check = app.add_subcommand("check-content", "load every scene, template and data asset; print every error");

    // The options write straight into this struct, and capture_default_str puts its initial values
    // into the help text. Changing a default there therefore changes the help too.
    HeadlessOptions run;
    CLI::App* runCommand = app.add_subcommand("run", "run the game headless (no window, no sound) on a manual clock");
    runCommand->add_option("--scene", run.scene, "scene to start in")->capture_default_str();
    auto* frames = runCommand->add_option("--frames", run.frames, "number of frames to run");
    runCommand->add_option("--seconds", run.seconds, "seconds of game clock to run")->excludes(frames)->capture_default_str();
    runCommand->add_option("--frame-time", run.frameTime, "seconds per frame")->capture_default_str();
    runCommand->add_option("--seed", run.seed, "seed of the shared random generator")->capture_default_str();
    runCommand->add_flag("--realtime", run.realtime, "pace frames at wall-clock speed");
    MissionRunOptions mission;
    // The option pointer is kept because index 0 is a valid mission: whether one was asked for is
    // read from the option, not from the number.
    auto* missionOption = runCommand->add_option("--mission", mission.choice.mission,
                                                 "play this mission (index from 0) in the gameplay scene until it ends");
    missionOption->check(CLI::NonNegativeNumber);
    runCommand->add_option("--mode", mission.choice.mode, "game mode of the mission (0 and 1 the mission list)")
        ->check(CLI::Range(0, 3))->capture_default_str();
    runCommand->add_flag("--bot", mission.bot, "let the bot play the mission");
    runCommand->add_option("--idle-seconds", mission.idleSeconds,
                           "the bot does nothing for this many seconds of game time after its first shot")
        ->check(CLI::NonNegativeNumber);
    // A range FIRST-LAST plays those missions in turn as one player; a count N (with --bot) plays
    // the game from its scene through the menus until N missions are won.
    std::string missionsText;
    // Kept as text because it has two forms: "0-2" is a range of indexes, "3" a count of wins.
    // CommandLineRules checks the form during the parse, and the code below parses the text again
    // to tell the two apart.
    auto* missionsOption = runCommand->add_option(
        "--missions", missionsText, "FIRST-LAST: play those missions in turn, then a summary; N (with --bot): "
                                    "play from the scene through the menus until N missions are won");
    bool noIdleSkip = false;
    runCommand->add_flag("--no-idle-skip", noIdleSkip, "run every frame, also those in which nothing would act");
    bool shootCivilians = false;
    runCommand->add_flag("--shoot-civilians", shootCivilians, "the bot shoots the civilians instead (a lost mission)");

    WindowedOptions play;
    CLI::App* playCommand = app.add_subcommand("play", "play the game in a window");
    playCommand->add_option("--scene", play.scene, "scene to start in")->capture_default_str();
    playCommand->add_option("--frames", play.frames, "stop after this many frames")->check(CLI::PositiveNumber);
    playCommand->add_option("--screenshot", play.screenshot,
                            "write the last frame (of --frames, or before the --script ends) to this PNG file and quit "
                            "(on a 1/60 s manual clock)");
    MissionChoice playMission;
    // Excluding by name looks the option up at once, so --scene must already be registered on this
    // subcommand.
    auto* playMissionOption = playCommand->add_option("--mission", playMission.mission,
                                                      "play this mission (index from 0) with the mouse")
                                  ->check(CLI::NonNegativeNumber)->excludes("--scene");
    playCommand->add_option("--mode", playMission.mode, "game mode of the mission")->check(CLI::Range(0, 3))
        ->needs(playMissionOption);
    playCommand->add_flag("--fullscreen", play.fullscreen, "fill the screen");
    playCommand->add_option("--width", play.width, "window width")->check(CLI::PositiveNumber)->capture_default_str();
    playCommand->add_option("--height", play.height, "window height")->check(CLI::PositiveNumber)->capture_default_str();
    playCommand->add_option("--seed", play.seed, "seed of the shared random generator")->capture_default_str();
    // Bound directly to the application's static rate, so parsing alone puts the value in force
    // and nothing has to be copied later.
    playCommand->add_option("--fps", Application::targetFrameRate, "frames per second to pace to (-1: as fast as possible)")
        ->capture_default_str();

    // Driving the game from a file of input lines, and recording a played session as one.
    runCommand->add_option("--script", run.script, "play this input script until its last line (the scene defaults to the first of the build list)");
    playCommand->add_option("--script", play.script, "play this input script instead of the mouse and keys, then quit");
    playCommand->add_option("--record", play.record, "write what the player does as an input script that replays the session");

    CLI::App* prefs = app.add_subcommand("prefs", "show the preference store as the game sees it");
    prefs->require_subcommand(1);
    CLI::App* prefsList = prefs->add_subcommand("list", "every key with its value and type");
    std::string prefsKey;
    CLI::App* prefsGet = prefs->add_subcommand("get", "the value of one key");
    prefsGet->add_option("key", prefsKey, "preference key")->required();

    CLI::App* save = app.add_subcommand("save", "inspect or repair a player's save file");
    save->require_subcommand(1);
    // Shared by both save subcommands, which works because exactly one of them can be given.
    std::string saveFile;
    std::vector<std::string> saveOperations;
    CLI::App* saveShow = save->add_subcommand("show", "print the progress record as JSON");
    saveShow->add_option("file", saveFile, "save file")->required();
    CLI::App* saveApply = save->add_subcommand("apply", "apply operations (new, gun N, update N KEY V, mode N, sel N, levels N, airport N) and save");
    saveApply->add_option("file", saveFile, "save file (created with first-run contents when missing)")->required();
    // Takes the words left after the file: "save apply f new gun 2" gives the file f and the
    // operations new, gun, 2.
    saveApply->add_option("operations", saveOperations, "operations")->required();

    // The run's settings: addresses of the outside services, ad units and the simulated ad network.
    std::vector<std::string> settingOverrides;
    // One value per --set keeps the option from swallowing the words that follow it, and take_all
    // gathers the repeats: "--set A=1 --set B=2" arrives as two entries.
    app.add_option("--set", settingOverrides, "override a setting of content/settings.json for this run (KEY=VALUE, repeatable)")
        ->type_name("KEY=VALUE")->expected(1)->take_all();
    CLI::App* settingsCommand = app.add_subcommand("settings", "list the settings in force, overrides included");

    // The rules find options by name, so this has to come after the last add_option and before the
    // parse that enforces them.
    CommandLineRules::Apply(app);
    // A value here means the run is over: 0 after help or version, the usage status after a
    // refused command line.
    if (auto stop = CommandLineRules::Parse(app, argc, argv)) return *stop;
    if (!LoadRunSettings(contentDir, settingOverrides, std::cerr)) return CommandLineRules::kUsageStatus;
    // Answered before the data path is set or a log file opened, since the list needs only the
    // settings just loaded.
    if (*settingsCommand) {
        ListSettings(std::cout);
        return 0;
    }

    if (!dataDir.empty()) Application::SetPersistentDataPath(dataDir);
    if (!logFile.empty() && !Log::SetFile(logFile))
        return CommandLineRules::Refuse("--log-file: cannot open " + logFile + ": " + std::strerror(errno));
    run.contentDir = contentDir;
    play.contentDir = contentDir;
    // Refused before the data folder is touched, like every other refusal.
    if (const auto range = CommandLineRules::ParseMissionRange(missionsText); *missionsOption && range) {
        // Checking the last index is enough, because a parsed range has its first index at or
        // below it: for "0-2" only 2 is looked up. A plain count has no dash, so it never gets
        // here.
        const int last = range->last;
        if (std::string beyond = MissionsBeyondTheList(contentDir, last); !beyond.empty())
            return CommandLineRules::Refuse("--missions: " + beyond);
    }
    // Whatever writes progress holds its folder for the whole run; the read-only tools do not wait.
    std::unique_ptr<DataFolderLock> folderLock;
    if (*runCommand || *playCommand || *saveApply) {
        const std::filesystem::path file(saveFile);
        std::filesystem::path folder = Application::persistentDataPath();
        // For save apply the folder to hold is the one around the named file, not the data folder:
        // "saves/a.bin" locks "saves", and a bare "a.bin" locks the current folder.
        if (*saveApply) folder = file.has_parent_path() ? file.parent_path() : ".";
        DataFolderLock::Attempt attempt = DataFolderLock::Acquire(folder, kDataFolderPatience);
        // Only a folder held by another process stops the run, with an exit status of its own so
        // that callers can tell it from a usage error.
        if (attempt.outcome == DataFolderLock::Outcome::InUse) {
            std::cerr << PrintableText::Of(attempt.message) << "\n";
            return ExitStatus::kDataFolderInUse;
        }
        // Failing to get a lock for another reason is logged and the run goes on; folderLock then
        // stays null.
        if (!attempt.lock) Log::Line(attempt.message, "; going on without holding it");
        // Moved out of this block so that the lock object lives until the function returns, after
        // the game has run.
        folderLock = std::move(attempt.lock);
    }
    if (*runCommand || *playCommand) InterruptRequest::Install();
    // Has to precede the prefs branches below, which dereference the installed store. The test on
    // prefs covers both list and get, as a parsed child marks its parent as parsed.
    if (*prefs || *runCommand || *playCommand)
        PlayerPrefs::Install(SqlitePreferenceStore::OpenInFolder(Application::persistentDataPath()));
    if (*saveShow) return ShowSaveFile(saveFile, std::cout, std::cerr);
    if (*saveApply) return ApplySaveOperations(saveFile, saveOperations, std::cerr);
    if (*prefsList) {
        ListPreferences(*PlayerPrefs::Installed(), std::cout);
        return 0;
    }
    if (*prefsGet) return PrintPreference(*PlayerPrefs::Installed(), prefsKey, std::cout, std::cerr);
    // Reduced to 0 or 1 because a process exit status keeps only its low eight bits: a result of
    // 256 passed on unchanged would look like success.
    if (*check) return CheckContent(contentDir, std::cout) == 0 ? 0 : 1;
    if (!run.script.empty() || !play.script.empty()) {
        // A script starts where the game starts unless told otherwise; a mission starts as
        // the window starts one, so a session recorded there replays frame for frame.
        if (runCommand->get_option("--scene")->count() == 0) run.scene.clear();
        // Tests whether the option was given rather than comparing values, so a scene named
        // explicitly is kept even when it equals the default.
        if (playCommand->get_option("--scene")->count() == 0) play.scene.clear();
        if (*runCommand && *missionOption) {
            // The choice travels through this static to the start scene, so it must be set before
            // that scene loads. The run itself then goes to RunHeadless, because the mission
            // branch below accepts only runs without a script.
            MissionStarter::requested = mission.choice;
            run.scene = "MissionStart";
        }
    }
    // The flag is negative and the field positive, hence the inversion. It must happen before the
    // mission options copy the field.
    run.idleSkip = !noIdleSkip;
    // Empty both when --missions is absent and when it holds a count, so a value here always means
    // a range.
    const std::optional<CommandLineRules::MissionRange> missionRange =
        *missionsOption ? CommandLineRules::ParseMissionRange(missionsText) : std::nullopt;
    if (*runCommand && (*missionOption || missionRange) && run.script.empty()) {
        Log::SetConsole(stdout);
        // Seed, frame time and pacing were parsed into the headless options, since the run
        // subcommand has one set of them. They are copied here so that they act on missions as
        // well.
        mission.seed = run.seed;
        mission.frameTime = run.frameTime;
        mission.realtime = run.realtime;
        mission.idleSkip = run.idleSkip;
        mission.contentDir = contentDir;
        if (shootCivilians) mission.targets = MissionBot::Targets::Civilians;
        if (missionRange) {
            const MissionCampaignResult campaign = RunMissionCampaign(mission, missionRange->first, missionRange->last);
            // An interruption is looked at first and replaces the campaign's own status.
            return campaign.interrupted ? InterruptRequest::LogAndExitStatus() : campaign.exitStatus;
        }
        const MissionRunResult result = RunMission(mission);
        if (result.outcome == MissionRunResult::Outcome::Interrupted) return InterruptRequest::LogAndExitStatus();
        return result.exitStatus();
    }
    if (*runCommand && *missionsOption) {
        Log::SetConsole(stdout);
        MenuRunOptions menus;
        menus.missions = *CommandLineRules::ParseMissionCount(missionsText);
        menus.scene = run.scene;
        menus.seed = run.seed;
        menus.frameTime = run.frameTime;
        menus.realtime = run.realtime;
        menus.contentDir = contentDir;
        const MenuRunResult result = RunMenus(menus);
        if (result.interrupted) return InterruptRequest::LogAndExitStatus();
        // The status depends on the number of missions asked for, so the result needs that number
        // to judge the run.
        return result.exitStatus(menus.missions);
    }
    // Takes the remaining headless runs: a plain scene, or a script, including one whose mission
    // was handed to the start scene above.
    if (*runCommand) return RunHeadless(run);
    // Comes after the script handling, so with both --script and --mission the start scene
    // replaces the scene name cleared there.
    if (*playCommand && *playMissionOption) {
        // The menus would choose the mission; until they exist a start scene does.
        MissionStarter::requested = playMission;
        play.scene = "MissionStart";
    }
    if (*playCommand) return WindowModule::Play(play);
    // Every subcommand has returned by now, so this is the bare command: it prints the help and
    // counts as success.
    std::cout << app.help();
    return 0;
}

}  // namespace deadeye
