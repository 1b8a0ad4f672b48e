// A headless run pointed at stand-in services by `--set`: the start-up readers fetch the remote
// values and look the address up, and the transcript shows what they got; the bot's run from the
// start-up scene follows the remote switch it was served.
#include <gtest/gtest.h>

#include <filesystem>

#include "ServiceStubServer.h"
#include "platform/app/GameSettings.h"
#include "platform/content/ContentLibrary.h"
#include "support/ProcessRunner.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

// Launches the game as a separate process and judges it by its exit status, its output and the
// requests the stub server recorded. Service addresses reach the process through --set, as it
// shares no memory with the test. The runs that need replies use --realtime, which gives those
// replies wall-clock time to arrive.
TEST(ServicesRunTest, AHeadlessRunTalksToTheServicesItsSettingsName) {
    test::ServiceStubServer server;
    server.Reply("/config", {200, R"({"AdDelay": 12, "MainMenuByPassToggle": false})"});
    server.Reply("/ip", {200, R"({"ip": "198.51.100.4", "country": "PT"})"});
    test::TempFolder folder;
    // A small content folder of its own keeps the run to two components: the copied settings file,
    // a project with one scene, and that scene.
    const auto content = folder.Path() / "content";
    std::filesystem::create_directories(content / "scenes");
    std::filesystem::copy_file(ContentLibrary::DefaultRoot() / GameSettings::kFileName, content / GameSettings::kFileName);
    test::TempFolder::WriteBytes(content / "project.json", R"({"scenes": ["Start"]})");
    test::TempFolder::WriteBytes(content / "scenes" / "Start.json", R"({"objects": [
        {"name": "RemoteValues", "components": [{"type": "RemoteValues"}]},
        {"name": "Reporter", "components": [{"type": "UserPropertyReporter"}]}]})");

    const auto run = test::RunDeadeye({"--set", "remoteConfigUrl=" + server.Url("/config"), "--set", "ipLookupUrl=" + server.Url("/ip"),
                                       "--data-dir", (folder.Path() / "data").string(), "run", "--content-dir", content.string(),
                                       "--scene", "Start", "--seconds", "1", "--realtime"});
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* line : {"RemoteConfig::SplashScene: Fetch completed successfully!\n", "User IP Is: 198.51.100.4\n",
                             "Network Error\n"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << run.output;
    // One request for the configuration and one for the address make two; the country lookup ends
    // in the "Network Error" line instead.
    EXPECT_EQ(server.Requests().size(), 2u) << "the country lookup has no address";

    // The same content without --set, so the addresses are those of the copied settings file. It
    // needs no --realtime, as there is no reply to wait for.
    const auto offline = test::RunDeadeye({"--data-dir", (folder.Path() / "data").string(), "run", "--content-dir",
                                           content.string(), "--scene", "Start", "--frames", "30"});
    EXPECT_EQ(offline.status, 0) << offline.output;
    EXPECT_NE(offline.output.find("RemoteConfig::SplashScene: Fetch failed for unknown reason"), std::string::npos) << offline.output;
    // The server's log still holds the first run's two requests, so an unchanged count means that
    // this run sent none.
    EXPECT_EQ(server.Requests().size(), 2u) << "without addresses nothing goes out";
}

TEST(ServicesRunTest, TheBotsRunFromTheStartUpSceneFollowsTheServedSwitch) {
    test::ServiceStubServer server;
    server.Reply("/config", {200, R"({"MainMenuByPassToggle": false})"});
    test::TempFolder data;
    // At wall-clock pace, as a player's launch, so the reply lands before the consent's answer.
    const auto run = test::RunDeadeye({"--set", "remoteConfigUrl=" + server.Url("/config"), "run", "--scene", "Startup",
                                       "--bot", "--missions", "1", "--realtime", "--data-dir", data.Path().string()});
    EXPECT_EQ(run.status, 0) << run.output;
    // The first line proves that the served false was in force; the two screens then show that the
    // bot went through the main menu to reach mission selection.
    for (const char* line : {"Value for MainMenuByPassToggle is:False", "bot screen: main menu", "bot screen: mission selection"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    // Only the configuration address was set, so its fetch is the single request.
    EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace deadeye
