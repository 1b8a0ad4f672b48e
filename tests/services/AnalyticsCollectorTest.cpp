// The delivering channel against a stand-in collector named by the run's settings: the sign-in
// and the game's events arrive in the order they were logged.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ServiceWorld.h"
#include "platform/app/Application.h"
#include "platform/services/analytics/AnalyticsClient.h"
#include "services/AnalyticsLog.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

// Follows events from AnalyticsLog over real HTTP to a stub server and reads their names back from
// the recorded requests. The persistent data path points at a temporary folder for the length of a
// test, and is reset before that folder member is destroyed. The address is set before the first
// event is logged, and RunUntil then steps frames until enough events have arrived.
class AnalyticsCollectorTest : public test::ServiceWorld {
protected:
    AnalyticsCollectorTest() { Application::SetPersistentDataPath(folder.Path().string()); }
    ~AnalyticsCollectorTest() override { Application::SetPersistentDataPath(""); }

    std::vector<std::string> Collected() const {
        std::vector<std::string> names;
        for (const test::StubRequest& request : server.Requests()) {
            // With exceptions turned off, a body that is not JSON parses to a discarded value,
            // which is no object and is skipped.
            const nlohmann::json batch = nlohmann::json::parse(request.body, nullptr, false);
            if (batch.is_object() && batch.contains("events"))
                for (const nlohmann::json& event : batch["events"]) names.push_back(event.value("name", ""));
        }
        return names;
    }

    test::TempFolder folder;
};

TEST_F(AnalyticsCollectorTest, TheCollectorReceivesTheSignInAndTheEventsInTheOrderTheyWereLogged) {
    server.Reply("/collect", {200, "{}"});
    Address("analyticsUrl", "/collect");
    const std::vector<std::string> events = {"UserConsent_Shown", "UserConsent_Accepted", "MainMenu_Opened",
                                             "PlayButton_Clicked", "Exit", "Level_1_Started", "Level_1_Completed"};
    for (const std::string& event : events) AnalyticsLog::Instance()->LogEvent(event);
    Step(1.0 / 60, 2);  // the service answers its dependency check
    AnalyticsClient::Current().Flush();

    // The sign-in is expected first although the test never logs it.
    std::vector<std::string> expected = {AnalyticsClient::kLoginEvent};
    expected.insert(expected.end(), events.begin(), events.end());
    // The wait ends at "at least" the expected number, so a surplus event shows up in the exact
    // comparison below.
    EXPECT_TRUE(RunUntil([&] { return Collected().size() >= expected.size(); }));
    EXPECT_EQ(Collected(), expected);
    for (const test::StubRequest& request : server.Requests()) EXPECT_EQ(request.method, "POST");
}

}  // namespace
}  // namespace deadeye
