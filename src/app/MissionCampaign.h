// Several missions played in turn in one process by the same player: each a new mission run
// on the same save file and preference store, as separate runs of the command would play them.
#pragma once

#include <string>
#include <vector>

#include "app/MissionRun.h"

namespace deadeye {

struct MissionCampaignResult {
    std::vector<MissionRunResult> missions;  // in the order played
    int exitStatus = 0;                      // that of the first mission not won and kept; 0 when all were
    bool interrupted = false;
};

// Why a range ending at last cannot be played: last lies beyond the mission list of the
// content; empty when it does not (or when the records cannot be read, which the run reports).
std::string MissionsBeyondTheList(const std::string& contentDir, int last);

// Plays missions first to last of options.choice.mode, each with the other options as given,
// and stops after the first one that is not won with its progress kept. Every mission prints
// its transcript; a summary follows with a line per mission and the totals.
MissionCampaignResult RunMissionCampaign(const MissionRunOptions& options, int first, int last);

}  // namespace deadeye
