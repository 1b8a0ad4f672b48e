// The headless mission run and its transcript.
#include "app/MissionRun.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/ExitStatus.h"
#include "app/HeadlessWorld.h"
#include "data/DataManager.h"
#include "data/SniperConstants.h"
#include "data/save/SaveFileReader.h"
#include "mission/GameManager.h"
#include "mission/GamePlayUIHandler.h"
#include "platform/app/InterruptRequest.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/files/SafeFile.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "weapon/PlayerHealthManager.h"

namespace deadeye {

namespace {

// Plays one mission in a headless world. It launches the mission, then runs frames, letting the
// bot think before each stepped one, until a result panel has shown and settled, the time limit
// passes or an interrupt arrives. The balances are read before and after the loop, so the pay is a
// difference, and the unlocked count comes from the save file on disk. The outcome the panels show
// drives the loop, the transcript and the exit status alike.
constexpr double kSettleSeconds = 0.5;  // after the result panel, for the save to finish

// Pads the time to seven characters so that transcript lines align: 12.5 gives "[  12.50 s]".
std::string Stamp() {
    char text[32];
    std::snprintf(text, sizeof text, "[%7.2f s]", Time::realtimeSinceStartup);
    return text;
}

}  // namespace

// Needs both the flag and its panel active in the hierarchy, so a flag raised before its panel
// appears still reads as NotStarted. Success is tested first and wins if both panels show.
MissionRunResult::Outcome ShownMissionOutcome() {
    GamePlayUIHandler* hud = GamePlayUIHandler::Instance();
    if (!hud) return MissionRunResult::Outcome::NotStarted;
    if (hud->isLevelComplete && hud->levelComplete && hud->levelComplete->activeInHierarchy())
        return MissionRunResult::Outcome::Success;
    if (hud->isLevelfail && hud->levelFail && hud->levelFail->activeInHierarchy())
        return MissionRunResult::Outcome::Failure;
    return MissionRunResult::Outcome::NotStarted;
}

namespace {

// The reason the failure panel names.
const char* ReasonName(FailedText reason) {
    switch (reason) {
    case FailedText::Killed: return "killed";
    case FailedText::Escaped: return "the target escaped";
    case FailedText::Sniped: return "sniped";
    case FailedText::Bombed: return "bombed";
    case FailedText::Stabbed: return "stabbed";
    }
    return "unknown";
}

float PlayerHealth() {
    const PlayerHealthManager* player = PlayerHealthManager::Current();
    return player ? player->m_Health : 0.f;
}

// Gives -1 both when the file cannot be read and when its bytes do not decode; the error text is
// dropped, so the transcript shows only the number.
int UnlockedInSaveFile(const std::string& path) {
    std::string error;
    auto bytes = SafeFile::ReadAll(path, error);
    if (!bytes) return -1;
    SaveDecodeResult decoded = SaveFileReader::Decode(*bytes);
    return decoded.Ok() ? decoded.Record().totalLevelsUnlocked : -1;
}

}  // namespace

// Unkept progress changes the status of a success only: a failed mission that also could not save
// still exits 1. Timed out, interrupted and not started share that 1.
int MissionRunResult::exitStatus() const {
    switch (outcome) {
    case Outcome::Success: return notKept.empty() ? 0 : ExitStatus::kNotKept;
    case Outcome::Refused: return 2;
    default: return 1;
    }
}

const char* OutcomeName(MissionRunResult::Outcome outcome) {
    switch (outcome) {
    case MissionRunResult::Outcome::Success: return "success";
    case MissionRunResult::Outcome::Failure: return "failure";
    case MissionRunResult::Outcome::TimedOut: return "not ended (time limit reached)";
    case MissionRunResult::Outcome::NotStarted: return "not started";
    case MissionRunResult::Outcome::Refused: return "refused";
    case MissionRunResult::Outcome::Interrupted: return "interrupted";
    }
    return "unknown";
}

MissionRunResult RunMission(const MissionRunOptions& options) {
    MissionRunResult result;
    HeadlessWorld headless(options.seed, options.contentDir);
    World& world = headless.world();
    auto& input = InputSystem::For(world).UseSource<ScriptedInputSource>();

    std::vector<std::string> errors;
    if (const LaunchStatus launched = LaunchMission(world, options.choice, errors); launched != LaunchStatus::Started) {
        for (const std::string& e : errors) Log::Write(e);
        Log::Line("mission ", options.choice.mission, " could not be started");
        // Only an unavailable mission counts as refused. After a failed launch the outcome stays
        // NotStarted, so the command exits 1 instead of 2.
        if (launched == LaunchStatus::Unavailable) result.outcome = MissionRunResult::Outcome::Refused;
        return result;
    }
    // Taken after the launch, which creates the progress manager when none exists, and kept for
    // reading the file back after the loop.
    const std::string savePath = DataManager::Instance()->SavePath();
    // Balances as the mission finds them (a first run has just been credited its starting coins).
    const int cashBefore = PlayerPrefs::GetInt(SniperConstants::cash);
    const int coinsBefore = PlayerPrefs::GetInt(SniperConstants::coins);
    Log::Line(Stamp(), " mission ", options.choice.mission, " of mode ", options.choice.mode, " starts, seed ",
              options.seed, options.bot ? ", played by the bot" : ", no player");

    MissionBot bot(input, options.targets);
    bot.onAction = [](const std::string& line) { Log::Line(Stamp(), " bot ", line); };
    bot.idleSecondsAfterFirstShot = options.idleSeconds;
    // Negative means no reading yet, so the first frame's health becomes the baseline and is not
    // reported as a hit.
    float healthSeen = -1;
    const double startGame = Time::time, startClock = Time::realtimeSinceStartup;
    int killsSeen = 0;
    // Negative means no result panel has been seen; afterwards it holds the clock time at which
    // the loop may end.
    double settleUntil = -1;
    const auto frameDuration = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(options.frameTime));
    auto nextFrame = std::chrono::steady_clock::now();
    // The limit is measured on the manual clock, so it does not depend on how fast the machine
    // runs the frames. It also applies during the settle time.
    while (Time::realtimeSinceStartup - startClock < options.maxSeconds && !InterruptRequest::received()) {
        // The bot looks at the world every frame and may act on the time alone, so frames
        // pass by idle only when it does not play or has nothing left to do.
        if (options.idleSkip && (!options.bot || bot.Resting()) && world.NextFrameIdle(options.frameTime)) {
            world.SkipIdleFrame(options.frameTime);
            ++result.idleFrames;
        } else {
            if (options.bot) bot.Think();
            world.Step(options.frameTime);
        }
        headless.FollowClock();
        // The target time advances by a fixed step instead of restarting from now, so a slow frame
        // is made up by shorter waits afterwards and the pace does not drift. A target already
        // past does not wait.
        if (options.realtime) std::this_thread::sleep_until(nextFrame += frameDuration);
        ++result.frames;
        // Logs on a change of the count, so two kills in one frame give a single line with the new
        // total. The last count seen is also what the result reports, even if the game manager is
        // gone by then.
        if (GameManager* game = GameManager::Instance(); game && game->killedEnmey != killsSeen) {
            killsSeen = game->killedEnmey;
            Log::Line(Stamp(), " kill ", killsSeen, " of ", game->totalEnemies);
        }
        const float health = PlayerHealth();
        if (healthSeen >= 0 && health < healthSeen) Log::Line(Stamp(), " player hit, health ", health);
        healthSeen = health;
        // Once a panel has been seen the outcome is fixed and only the settle time is watched. A
        // panel first seen at 12.30 s ends the loop on the first frame at or after 12.80 s.
        if (settleUntil < 0) {
            result.outcome = ShownMissionOutcome();
            if (result.outcome != MissionRunResult::Outcome::NotStarted)
                settleUntil = Time::realtimeSinceStartup + kSettleSeconds;
        } else if (Time::realtimeSinceStartup >= settleUntil) {
            break;
        }
    }
    // An interrupt replaces even an outcome already seen. The time limit does not: with a limit of
    // 240 s and a panel first seen at 239.8 s, the loop stops before settling but the outcome
    // stays.
    if (InterruptRequest::received()) result.outcome = MissionRunResult::Outcome::Interrupted;
    else if (result.outcome == MissionRunResult::Outcome::NotStarted) result.outcome = MissionRunResult::Outcome::TimedOut;

    result.kills = killsSeen;
    result.shots = bot.shotsFired();
    result.playerHealth = PlayerHealth();
    result.gameSeconds = Time::time - startGame;
    result.clockSeconds = Time::realtimeSinceStartup - startClock;
    // A net change: 500 before and 800 after reports 300, and anything spent during the run lowers
    // it.
    result.cashPaid = PlayerPrefs::GetInt(SniperConstants::cash) - cashBefore;
    result.coinsPaid = PlayerPrefs::GetInt(SniperConstants::coins) - coinsBefore;
    // Read from disk, not from the progress manager, so that it shows what was really written.
    result.missionsUnlocked = UnlockedInSaveFile(savePath);
    Log::Line(Stamp(), " outcome: ", OutcomeName(result.outcome), " after ", result.kills, " kills and ",
              result.shots, " shots");
    if (result.outcome == MissionRunResult::Outcome::Failure)
        Log::Line("failure reason: ", ReasonName(SniperConstants::failedText), ", player health ", result.playerHealth);
    Log::Line("pay: ", result.cashPaid, " cash, ", result.coinsPaid, " coins");
    Log::Line("missions unlocked: ", result.missionsUnlocked, " (save file ", savePath, ")");
    // A plain success would be a lie when the progress it reports lives only in this process.
    if (DataManager* data = DataManager::Instance(); data && !data->UnsavedReason().empty())
        result.notKept.push_back("progress not saved: " + data->UnsavedReason());
    if (std::string unkept = PlayerPrefs::Installed()->Unkept(); !unkept.empty())
        result.notKept.push_back("preferences not saved: " + unkept);
    for (const std::string& line : result.notKept) Log::Line("not kept: ", line);
    return result;
}

}  // namespace deadeye
