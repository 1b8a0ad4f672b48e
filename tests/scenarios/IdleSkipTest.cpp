// Missions run with idle frames passed by and with every frame run give the same transcript,
// pay, preferences, save file and analytics events, in every mission on several seeds, with and
// without the bot.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/MissionRun.h"
#include "data/SniperConstants.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/analytics/AnalyticsClient.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

struct Observed {
    std::vector<std::string> transcript;
    MissionRunResult::Outcome outcome{};
    int cash = 0, coins = 0, unlocked = 0;
    long frames = 0;
    std::vector<std::pair<std::string, PreferenceValue>> preferences;
    std::string saveBytes;
    std::vector<std::string> analyticsEvents;  // names in order; their wall-clock stamps differ
};

// Plays from an empty data folder; the same folder each time, as the transcript names it.
Observed Play(const test::TempFolder& folder, int mission, std::uint64_t seed, bool bot, bool idleSkip) {
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) std::filesystem::remove_all(entry);
    Application::SetPersistentDataPath(folder.Path().string());
    auto store = std::make_shared<MemoryPreferenceStore>();
    PlayerPrefs::Install(store);
    MissionRunOptions options;
    options.choice.mission = mission;
    options.seed = seed;
    options.bot = bot;
    options.idleSkip = idleSkip;
    if (!bot) options.maxSeconds = 10;  // nobody plays: the mission would not end
    Log::BeginCapture();
    const MissionRunResult result = RunMission(options);
    Observed seen;
    seen.transcript = Log::EndCapture();
    seen.outcome = result.outcome;
    seen.cash = result.cashPaid;
    seen.coins = result.coinsPaid;
    seen.unlocked = result.missionsUnlocked;
    seen.frames = result.frames;
    for (const std::string& key : store->Keys()) seen.preferences.emplace_back(key, *store->Find(key));
    seen.saveBytes = test::TempFolder::ReadBytes(SniperConstants::dataFilepath());
    std::istringstream events(test::TempFolder::ReadBytes(folder.Path() / AnalyticsClient::kFileName));
    for (std::string line; std::getline(events, line);)
        seen.analyticsEvents.push_back(nlohmann::json::parse(line).value("name", ""));
    Application::SetPersistentDataPath("");
    return seen;
}

TEST(IdleSkipTest, MissionsEndTheSameWhetherIdleFramesArePassedByOrRun) {
    struct Case {
        int mission;
        std::uint64_t seed;
        bool bot;
    };
    // Every mission with the bot on two seeds, and with nobody playing.
    std::vector<Case> cases;
    for (int mission = 0; mission <= 9; ++mission)
        for (const Case c : {Case{mission, 1, true}, Case{mission, 5, true}, Case{mission, 3, false}}) cases.push_back(c);
    Log::SetStderrEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + " seed " + std::to_string(c.seed) +
                     (c.bot ? " bot" : " no player"));
        const test::TempFolder folder;
        const Observed everyFrame = Play(folder, c.mission, c.seed, c.bot, false);
        const Observed skipping = Play(folder, c.mission, c.seed, c.bot, true);
        EXPECT_EQ(skipping.transcript, everyFrame.transcript);
        EXPECT_EQ(skipping.outcome, everyFrame.outcome);
        EXPECT_EQ(skipping.cash, everyFrame.cash);
        EXPECT_EQ(skipping.coins, everyFrame.coins);
        EXPECT_EQ(skipping.unlocked, everyFrame.unlocked);
        EXPECT_EQ(skipping.frames, everyFrame.frames);
        EXPECT_EQ(skipping.preferences, everyFrame.preferences);
        EXPECT_EQ(skipping.saveBytes, everyFrame.saveBytes);
        EXPECT_EQ(skipping.analyticsEvents, everyFrame.analyticsEvents);
        EXPECT_FALSE(everyFrame.saveBytes.empty());
        EXPECT_FALSE(everyFrame.analyticsEvents.empty());
        if (c.bot) {
            EXPECT_EQ(everyFrame.outcome, MissionRunResult::Outcome::Success);
        }
    }
    Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace deadeye
