// The remote tuning values against a stand-in configuration service: fetched values in force once
// activated, replies that leave the defaults with their log lines, no fetch offline, one reader
// per run, and the interval between interstitials.
#include <gtest/gtest.h>

#include "ServiceWorld.h"
#include "platform/core/GameObject.h"
#include "platform/services/remoteconfig/RemoteConfigClient.h"
#include "services/RemoteValues.h"

namespace deadeye {
namespace {

using std::chrono::seconds;

class RemoteValuesTest : public test::ServiceWorld {
protected:
    RemoteValues* StartReader() {
        RemoteValues* values = GameObject::Create("RemoteValues")->AddComponent<RemoteValues>();
        Step();
        return values;
    }
    static double AdDelay() { return RemoteConfigClient::Current().GetValue(RemoteValues::kAdDelay).AsDouble(); }
};

struct FetchCase {
    const char* name;
    test::StubReply reply;
    double adDelay;
    bool bypass;
    // What the reader logs after "Fetching data", behind its prefix.
    std::vector<std::string> fetchLines;
};

TEST_F(RemoteValuesTest, AFetchPutsItsValuesInForceOnlyWhenItSucceededAndLogsItsOutcome) {
    // One run's client sees each reply in turn, two hours apart so that no fetch is throttled by
    // the one before; the values that succeed come last, as they stay in force.
    const std::string retryEnd = CalendarClock::FormatUtc(kStart + seconds(120));
    const std::string fetchedAt = CalendarClock::FormatUtc(kStart + std::chrono::hours(2 * 5));
    const FetchCase cases[] = {
        {"throttled", {429, "slow down", {{"Retry-After", "120"}}}, 40, true,
         {"SplashScene: Fetch encountered an error.", "SplashScene: Fetch throttled until " + retryEnd}},
        {"server error", {500, "oops"}, 40, true,
         {"SplashScene: Fetch encountered an error.", "SplashScene: Fetch failed for unknown reason"}},
        {"malformed", {200, R"({"AdDelay": 5,)"}, 40, true,
         {"SplashScene: Fetch encountered an error.", "SplashScene: Fetch failed for unknown reason"}},
        {"oversized", {200, R"({"AdDelay": ")" + std::string(70'000, '9') + R"("})"}, 40, true,
         {"SplashScene: Fetch encountered an error.", "SplashScene: Fetch failed for unknown reason"}},
        {"never answers", {200, "{}", {}, true}, 40, true,
         {"SplashScene: Fetch encountered an error.", "SplashScene: Fetch failed for unknown reason"}},
        {"values", {200, R"({"AdDelay": 5, "MainMenuByPassToggle": false})"}, 5, false,
         {"SplashScene: Fetch completed successfully!",
          "SplashScene: Remote data loaded and ready (last fetch time " + fetchedAt + ")."}},
    };
    Address("remoteConfigUrl", "/config");
    for (const FetchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Log::BeginCapture();
        RemoteValues::_instance = {};
        server.Reply("/config", c.reply);
        // Only the server that never answers needs the timeout to run out soon; the others get
        // a long one, so that a slow reply on a busy machine is not taken for a lost one.
        Setting("serviceTimeoutSeconds", c.reply.neverAnswers ? "0.3" : "30");
        RemoteConfigClient::Current().Configure(RemoteConfigClient::SettingsFromGame());

        RemoteValues* values = StartReader();
        EXPECT_EQ(AdDelay(), 40) << "the defaults hold while the fetch is under way";
        ASSERT_TRUE(RunUntil([&] { return values->ISPluginIniitalized(); }, 30));
        EXPECT_EQ(AdDelay(), c.adDelay);
        EXPECT_EQ(RemoteValues::ByPassToggle(), c.bypass);

        std::vector<std::string> expected = {"SplashScene: RemoteValues Initialized", "RemoteConfig::SplashScene: Fetching data"};
        for (const std::string& line : c.fetchLines) expected.push_back("RemoteConfig::" + line);
        std::vector<std::string> logged;
        for (const std::string& line : LogLines())
            if (line.rfind("SplashScene", 0) == 0 || line.rfind("RemoteConfig::", 0) == 0) logged.push_back(line);
        EXPECT_EQ(logged, expected);
        // The client's own account of a failure is one line, and there is no second try.
        EXPECT_EQ(LinesStartingWith("RemoteConfig: "), c.adDelay == 40 ? 1 : 0);
        Object::Destroy(values->gameObject());
        Step();
        calendar->Advance(std::chrono::hours(2));
    }
    EXPECT_EQ(server.Requests().size(), std::size(cases));
}

TEST_F(RemoteValuesTest, OfflineTheDefaultsHoldAndALaterReaderNeitherReplacesTheFirstNorFetchesAgain) {
    EXPECT_EQ(RemoteValues::isDealayCompleteForAds(), true) << "before any reader, the defaults answer";
    RemoteValues* first = StartReader();
    ASSERT_TRUE(RunUntil([&] { return first->ISPluginIniitalized(); }));
    EXPECT_EQ(first->getRemoteValue(RemoteValues::kAdDelay).AsDouble(), 40);
    EXPECT_TRUE(Logged("Getting Remote Value for Key: AdDelay Value:40"));
    EXPECT_TRUE(RemoteValues::ByPassToggle());
    EXPECT_TRUE(Logged("Value for MainMenuByPassToggle is:True"));

    Address("remoteConfigUrl", "/config");
    GameObject* second = GameObject::Create("RemoteValues (2)");
    second->AddComponent<RemoteValues>();
    Step(1.0 / 60, 2);
    EXPECT_EQ(RemoteValues::_instance.get(), first);
    EXPECT_FALSE(GameObject::Find("RemoteValues (2)"));
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(LinesStartingWith("SplashScene: RemoteValues Initialized"), 1);
}

TEST_F(RemoteValuesTest, AnInterstitialMayFollowTheLastOneOnlyAfterMoreThanTheDelay) {
    server.Reply("/config", {200, R"({"AdDelay": 10})"});
    Address("remoteConfigUrl", "/config");
    RemoteValues* values = StartReader();
    ASSERT_TRUE(RunUntil([&] { return values->ISPluginIniitalized(); }));

    struct Check {
        int secondsLater;
        bool passes;
    };
    // Each check is that many seconds after the previous one; a passed check restarts the interval.
    const Check checks[] = {{0, true}, {10, false}, {1, true}, {0, false}, {11, true}, {11, true}};
    for (const Check& check : checks) {
        calendar->Advance(seconds(check.secondsLater));
        EXPECT_EQ(RemoteValues::isDealayCompleteForAds(), check.passes) << check.secondsLater;
    }
    EXPECT_TRUE(Logged("Value for Ad Delay is:10"));
    EXPECT_TRUE(Logged("Value for SecondsPassed is: 11"));
    RemoteValues::setTime1ForAds();
    EXPECT_FALSE(RemoteValues::isDealayCompleteForAds());
}

}  // namespace
}  // namespace deadeye
