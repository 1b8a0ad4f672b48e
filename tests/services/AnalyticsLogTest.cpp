// The delivering analytics channel: what is logged before the service has answered its
// dependency check waits for the answer instead of being lost.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/services/analytics/AnalyticsClient.h"
#include "services/AnalyticsLog.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

class AnalyticsLogTest : public test::TestWorld {
protected:
    void UseService(const std::filesystem::path& eventFolder) {
        AnalyticsClient::Settings settings;
        settings.folder = eventFolder.string();
        world.AddSystem<AnalyticsClient>(settings);
    }

    std::vector<std::string> Delivered() const {
        std::vector<std::string> names;
        std::ifstream in(folder.Path() / AnalyticsClient::kFileName);
        for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
        return names;
    }

    test::TempFolder folder;
};

TEST_F(AnalyticsLogTest, EventsLoggedBeforeTheServiceAnswersAreDeliveredInOrderOnceItCanRecord) {
    UseService(folder.Path());
    // The channel is created by its first use, as the mission controller's start does.
    AnalyticsLog::Instance()->LogEvent("Level_1_Started");
    AnalyticsLog::Instance()->LogEvent("Level_1_Scored", "coins", 10);
    Step(1.0 / 60, 5);
    EXPECT_EQ(Delivered(), (std::vector<std::string>{"login", "Level_1_Started", "Level_1_Scored"}));
    AnalyticsLog::Instance()->LogEvent("Level_1_Completed");
    EXPECT_EQ(Delivered().back(), "Level_1_Completed") << "once ready, events go at once";
}

}  // namespace
}  // namespace deadeye
