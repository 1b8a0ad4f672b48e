// The bot's missions 0-2 on seed 1, each from a fresh save: the outcome, kills, shots, pay
// and unlocks the transcript reports stay as recorded, whatever the engine does to get there
// faster.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/MissionRun.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

struct Record {
    int mission;
    int kills, shots, cash, coins, unlocked;
    std::vector<std::string> lines;  // transcript lines that must appear as they are
};

TEST(MissionRecordTest, TheBotsMissionsOnOneSeedEndAsRecorded) {
    const Record records[] = {
        {0, 1, 1, 300, 10, 2, {"outcome: success after 1 kills and 1 shots", "pay: 300 cash, 10 coins", "missions unlocked: 2"}},
        {1, 2, 2, 350, 20, 1, {"outcome: success after 2 kills and 2 shots", "pay: 350 cash, 20 coins", "missions unlocked: 1"}},
        // The depot is won by its two barrels; the deaths in their blasts are not kills.
        {2, 0, 2, 400, 30, 1, {"outcome: success after 0 kills and 2 shots", "pay: 400 cash, 30 coins", "missions unlocked: 1"}},
    };
    Log::SetStderrEnabled(false);
    for (const Record& record : records) {
        SCOPED_TRACE(record.mission);
        test::TempFolder folder;
        Application::SetPersistentDataPath(folder.Path().string());
        PlayerPrefs::Install(std::make_shared<MemoryPreferenceStore>());
        MissionRunOptions options;
        options.choice.mission = record.mission;
        options.bot = true;
        options.seed = 1;
        Log::BeginCapture();
        const MissionRunResult result = RunMission(options);
        const std::vector<std::string> transcript = Log::EndCapture();
        EXPECT_EQ(result.outcome, MissionRunResult::Outcome::Success);
        EXPECT_EQ(result.kills, record.kills);
        EXPECT_EQ(result.shots, record.shots);
        EXPECT_EQ(result.cashPaid, record.cash);
        EXPECT_EQ(result.coinsPaid, record.coins);
        EXPECT_EQ(result.missionsUnlocked, record.unlocked);
        for (const std::string& line : record.lines)
            EXPECT_TRUE(std::any_of(transcript.begin(), transcript.end(),
                                    [&](const std::string& said) { return said.find(line) != std::string::npos; }))
                << "missing: " << line;
    }
    Application::SetPersistentDataPath("");
    Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace deadeye
