// A whole mission played headless on a manual clock, optionally by the bot, with a
// transcript in the engine log that ends in the outcome, the pay and the unlocked missions
// read back from the save file, and says what did not reach the disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/MissionBot.h"
#include "app/MissionLaunch.h"

namespace deadeye {

struct MissionRunOptions {
    MissionChoice choice;
    std::uint64_t seed = 1;
    bool bot = false;
    MissionBot::Targets targets = MissionBot::Targets::Enemies;
    double idleSeconds = 0;   // of game time the bot does nothing after its first shot
    double frameTime = 1.0 / 60.0;
    double maxSeconds = 240;  // of the manual clock; a mission still running then has not ended
    bool realtime = false;    // pace frames at wall-clock speed, to watch the transcript live
    // Frames in which nothing would act pass by on the clocks alone; the results stay those
    // of running every frame.
    bool idleSkip = true;
    std::string contentDir;   // empty: the default content folder
};

struct MissionRunResult {
    // Refused: the mission index is outside the mission list or has no layout, nothing ran.
    // Interrupted: by SIGINT or SIGTERM.
    enum class Outcome { Success, Failure, TimedOut, NotStarted, Refused, Interrupted };
    Outcome outcome = Outcome::NotStarted;
    int cashPaid = 0, coinsPaid = 0;  // what the mission added to the balances
    int missionsUnlocked = 0;         // from the save file after the run; -1 when unreadable
    int kills = 0;
    int shots = 0;
    float playerHealth = 0;           // the player's health when the run ended
    long frames = 0;
    long idleFrames = 0;              // of those, passed by as idle
    double gameSeconds = 0;           // game time that passed
    double clockSeconds = 0;          // manual-clock (real) time that passed
    std::vector<std::string> notKept;  // what of the run did not reach the disk, one line each
    bool succeeded() const { return outcome == Outcome::Success; }
    // The command's exit status: 0 won, 3 won but not all of it kept on disk, 2 refused, 1 anything else.
    int exitStatus() const;
};

MissionRunResult RunMission(const MissionRunOptions& options);
// The outcome the player sees: Success or Failure while a result panel shows, otherwise
// NotStarted (the mission is still on, or there is none).
MissionRunResult::Outcome ShownMissionOutcome();
const char* OutcomeName(MissionRunResult::Outcome outcome);

}  // namespace deadeye
