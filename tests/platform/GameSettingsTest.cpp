// The run's settings file: what it may hold, how a run overrides it, and the readers' fallbacks.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/app/GameSettings.h"
#include "platform/services/ads/AdsClient.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

// Checks settings that live in static state: a test writes JSON to a file in its own temporary
// folder, loads it, perhaps overrides single values, and reads them back directly or as an ad
// simulation. Loading has to come before an override, since only a name already loaded can be set.
// The destructor clears the settings, as they would otherwise carry over into the next test.
class GameSettingsTest : public ::testing::Test {
protected:
    ~GameSettingsTest() override { GameSettings::Clear(); }
    bool LoadText(const std::string& text, std::string& error) {
        const auto file = folder.Path() / GameSettings::kFileName;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Load opens it.
        std::ofstream(file) << text;
        return GameSettings::Load(file, error);
    }
    test::TempFolder folder;
};

TEST_F(GameSettingsTest, AFileThatIsNotAFlatObjectIsRefusedAndTheSettingsInForceStay) {
    std::string error;
    ASSERT_TRUE(LoadText(R"({"analyticsUrl": "http://127.0.0.1:1/collect", "adFillRate": 0.5, "flag": true})", error));
    for (const char* broken : {"[1]", "{\"a\": ", "{\"nested\": {\"a\": 1}}", "{\"list\": [1]}", "{\"none\": null}"}) {
        EXPECT_FALSE(LoadText(broken, error)) << broken;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(GameSettings::Text("analyticsUrl"), "http://127.0.0.1:1/collect") << broken;
    }
    EXPECT_FALSE(GameSettings::Load(folder.Path() / "missing.json", error));
    EXPECT_EQ(GameSettings::Text("flag"), "true");
}

TEST_F(GameSettingsTest, AnOverrideMustNameAKnownSettingAndKeepItsKind) {
    std::string error;
    ASSERT_TRUE(LoadText(R"({"url": "", "rate": 1, "flag": false})", error));
    struct Case {
        const char *key, *value;
        bool accepted;
    };
    const Case cases[] = {{"url", "http://127.0.0.1:8/x", true}, {"rate", "0.25", true}, {"rate", "1e2", true},
                          {"rate", "fast", false}, {"rate", "", false}, {"rate", "nan", false}, {"flag", "true", true},
                          {"flag", "yes", false}, {"unknown", "1", false}};
    // Order matters here: "1e2" is the last value accepted for rate, and the refused ones after it
    // must leave it alone, so rate reads 100 below.
    for (const Case& c : cases) EXPECT_EQ(GameSettings::Set(c.key, c.value, error), c.accepted) << c.key << "=" << c.value;
    EXPECT_EQ(GameSettings::Text("url"), "http://127.0.0.1:8/x");
    EXPECT_EQ(GameSettings::Number("rate", -1), 100);
    // The second argument is the fallback, returned because the refused override did not create
    // the setting.
    EXPECT_EQ(GameSettings::Number("unknown", -1), -1);
}

TEST_F(GameSettingsTest, TheSimulatedAdNetworkBehavesAsTheSettingsSay) {
    std::string error;
    // Has to run before anything is loaded, while the settings are still empty.
    EXPECT_EQ(AdsClient::SimulationFromSettings().viewer, AdViewer::WatchToEnd) << "no settings: the defaults";
    ASSERT_TRUE(LoadText(R"({"adFillRate": 0.3, "adLoadLatencySeconds": 2, "adViewer": "close-early",
                            "adVideoSeconds": 7, "adCloseEarlySeconds": 0.5, "adSeed": 9})", error));
    const AdSimulation simulation = AdsClient::SimulationFromSettings();
    EXPECT_EQ(simulation.fillRate, 0.3);
    EXPECT_EQ(simulation.loadLatencySeconds, 2);
    EXPECT_EQ(simulation.viewer, AdViewer::CloseEarly);
    EXPECT_EQ(simulation.videoSeconds, 7);
    EXPECT_EQ(simulation.closeEarlySeconds, 0.5);
    EXPECT_EQ(simulation.seed, 9u);
    ASSERT_TRUE(GameSettings::Set("adViewer", "manual", error));
    EXPECT_EQ(AdsClient::SimulationFromSettings().viewer, AdViewer::Manual);
}

}  // namespace
}  // namespace deadeye
