// Missions in turn, as one player.
#include "app/MissionCampaign.h"

#include "app/MissionLaunch.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ParsedJsonCache.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace deadeye {

std::string MissionsBeyondTheList(const std::string& contentDir, int last) {
    // A world of its own, used just to read the list and gone on return, so the check leaves
    // nothing behind for the missions that follow.
    World world;
    if (!contentDir.empty()) world.content().SetRoot(contentDir);
    std::vector<std::string> errors;
    const std::optional<int> length = MissionListLength(world, errors);
    // The list counts from 0: with 10 missions, a last of 9 passes and 10 is refused with
    // "missions 0 to 9".
    if (!length || last < *length) return "";
    return "mission " + std::to_string(last) + " is not in the mission list (missions 0 to " +
           std::to_string(*length - 1) + ")";
}

MissionCampaignResult RunMissionCampaign(const MissionRunOptions& options, int first, int last) {
    MissionCampaignResult campaign;
    // Every mission builds the gameplay scene and its templates again.
    const ParsedJsonCache::Keeping keepParsedContent;
    for (int mission = first; mission <= last; ++mission) {
        // A fresh copy for each mission, in which the mission number alone differs from the
        // caller's options.
        MissionRunOptions one = options;
        one.choice.mission = mission;
        campaign.missions.push_back(RunMission(one));
        const MissionRunResult& result = campaign.missions.back();
        // Tested before the exit status, so an interrupted campaign is told by its flag and keeps
        // exitStatus at 0. The result is already stored by now, so the summary lists the mission
        // that ended the loop too.
        if (result.outcome == MissionRunResult::Outcome::Interrupted) {
            campaign.interrupted = true;
            break;
        }
        if (result.exitStatus() != 0) {
            campaign.exitStatus = result.exitStatus();
            break;
        }
    }
    int won = 0, cash = 0, coins = 0;
    double clockSeconds = 0;  // of the manual clock, as the transcripts stamp their lines
    Log::Line("campaign of missions ", first, " to ", last, " of mode ", options.choice.mode, ":");
    for (std::size_t i = 0; i < campaign.missions.size(); ++i) {
        const MissionRunResult& result = campaign.missions[i];
        won += result.succeeded() ? 1 : 0;
        cash += result.cashPaid;
        coins += result.coinsPaid;
        clockSeconds += result.clockSeconds;
        // Missions are played without gaps, so the place in the list gives the number: entry 2 of
        // a campaign from mission 3 is mission 5.
        Log::Line("  mission ", first + static_cast<int>(i), ": ", OutcomeName(result.outcome), ", pay ", result.cashPaid,
                  " cash, ", result.coinsPaid, " coins, missions unlocked ", result.missionsUnlocked);
    }
    const int count = last - first + 1;
    // For missions 3 to 7 the count is 5; if play stopped after two of them, the line names
    // missions 5 to 7.
    if (campaign.missions.size() < static_cast<std::size_t>(count))
        Log::Line("  missions ", first + static_cast<int>(campaign.missions.size()), " to ", last, ": not played");
    Log::Line("campaign: ", won, " of ", count, " missions won, pay ", cash, " cash, ", coins, " coins, ", clockSeconds,
              " s of game clock");
    return campaign;
}

}  // namespace deadeye
