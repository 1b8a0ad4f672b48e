// Several missions in one process as one player: the same pay, unlocks and outcomes as the
// separate runs of each, and the exit status of the whole campaign.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MissionCampaign.h"
#include "data/SniperConstants.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/ProcessRunner.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

// Plays missions 0 to 2 twice as two separate players, once as single runs and once as one
// campaign, and requires the same results, save bytes and preferences. The data path and
// preference store belong to the process, so a player's Install() has to come before his runs, and
// his save has to be read before the next player is installed. The other tests start the command
// itself and check its exit status, its output and what it leaves in the data folder.
struct Player {
    test::TempFolder folder;
    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();

    void Install() {
        Application::SetPersistentDataPath(folder.Path().string());
        PlayerPrefs::Install(store);
    }
    // Pairs each stored key with its value, so two players' stores compare with a single ==, in
    // the order Keys() gives.
    std::vector<std::pair<std::string, PreferenceValue>> Preferences() const {
        std::vector<std::pair<std::string, PreferenceValue>> all;
        for (const std::string& key : store->Keys()) all.emplace_back(key, *store->Find(key));
        return all;
    }
};

// The mission is left unset: single runs fill in choice.mission, while the campaign gets its range
// as arguments.
MissionRunOptions BotOnSeed(std::uint64_t seed) {
    MissionRunOptions options;
    options.bot = true;
    options.seed = seed;
    return options;
}

TEST(MissionCampaignTest, ACampaignPaysUnlocksAndEndsAsTheSeparateRunsOfItsMissionsDo) {
    Log::SetStderrEnabled(false);
    Player separate, together;
    separate.Install();
    std::vector<MissionRunResult> runs;
    for (int mission = 0; mission <= 2; ++mission) {
        MissionRunOptions options = BotOnSeed(3);
        options.choice.mission = mission;
        runs.push_back(RunMission(options));
    }
    // Read while the separate player's folder is still the data path; after together.Install() the
    // same call reads the other save.
    const std::string separateSave = test::TempFolder::ReadBytes(SniperConstants::dataFilepath());

    together.Install();
    Log::BeginCapture();
    const MissionCampaignResult campaign = RunMissionCampaign(BotOnSeed(3), 0, 2);
    const std::vector<std::string> transcript = Log::EndCapture();
    EXPECT_EQ(campaign.exitStatus, 0);
    // Fatal, because the loop below indexes both lists with the same i.
    ASSERT_EQ(campaign.missions.size(), runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(campaign.missions[i].outcome, MissionRunResult::Outcome::Success);
        EXPECT_EQ(campaign.missions[i].outcome, runs[i].outcome);
        EXPECT_EQ(campaign.missions[i].kills, runs[i].kills);
        EXPECT_EQ(campaign.missions[i].cashPaid, runs[i].cashPaid);
        EXPECT_EQ(campaign.missions[i].coinsPaid, runs[i].coinsPaid);
        EXPECT_EQ(campaign.missions[i].missionsUnlocked, runs[i].missionsUnlocked);
    }
    // Byte for byte, so any difference in what the campaign saves shows, not only in the unlocks.
    EXPECT_EQ(test::TempFolder::ReadBytes(SniperConstants::dataFilepath()), separateSave);
    EXPECT_EQ(together.Preferences(), separate.Preferences());
    // The pay is the sum of the three missions: 300 + 350 + 400 cash and 10 + 20 + 30 coins. Only
    // the start of the last line is compared.
    EXPECT_EQ(transcript.back().rfind("campaign: 3 of 3 missions won, pay 1050 cash, 60 coins", 0), 0u) << transcript.back();
    Application::SetPersistentDataPath("");
    Log::SetStderrEnabled(true);
}

TEST(MissionCampaignTest, TheCommandExitsWithTheStatusOfTheFirstMissionNotWonAndPlaysNoFurther) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::vector<std::string> lines;  // in the output, as they are
    };
    // In the second case the bot loses mission 1 by shooting a civilian, so mission 2 is reported
    // as not played and the status is 1.
    const Case cases[] = {
        {{"--missions", "0-1", "--bot"}, 0, {"  mission 0: success", "  mission 1: success", "campaign: 2 of 2 missions won"}},
        {{"--missions", "1-2", "--bot", "--shoot-civilians"},
         1,
         {"  mission 1: failure", "  missions 2 to 2: not played", "campaign: 0 of 2 missions won"}},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        std::vector<std::string> arguments{"run", "--data-dir", folder.Path().string(), "--seed", "2"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const test::ProcessResult result = test::RunDeadeye(arguments);
        EXPECT_EQ(result.status, c.status) << result.output;
        // The leading newline ties each text to the start of an output line; the line may go on
        // after it.
        for (const std::string& line : c.lines)
            EXPECT_NE(result.output.find("\n" + line), std::string::npos) << "missing: " << line << "\n" << result.output;
    }
}

TEST(MissionCampaignTest, ARangeBeyondTheMissionListIsRefusedBeforeAnythingRuns) {
    test::TempFolder folder;
    const test::ProcessResult result =
        test::RunDeadeye({"run", "--data-dir", folder.Path().string(), "--missions", "0-2147483647", "--bot"});
    // A range outside the list ends with 64, unlike a single mission outside it, which ends with
    // 2.
    EXPECT_EQ(result.status, 64) << result.output;
    EXPECT_EQ(result.output.rfind("deadeye: --missions: mission 2147483647 is not in the mission list (missions 0 to ", 0), 0u)
        << result.output;
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "the data folder was touched";
}

}  // namespace
}  // namespace deadeye
