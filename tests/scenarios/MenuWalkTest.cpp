// The game played from its first scene by the menu-walking bot: a new player accepts the
// consent, goes through the menus (or, with the remote switch on, straight into the first
// mission) and wins three missions in a row, each screen named in the transcript; played on,
// it answers what the result flow puts between missions.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/MenuBot.h"
#include "menus/MenuFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputSource.h"
#include "support/ProcessRunner.h"

namespace deadeye {
namespace {

class MenuWalkTest : public test::MenuFixture {
protected:
    // The screens the bot passed, in order, without repeats in a row. The calendar keeps pace
    // with the game, as it does for a person playing.
    std::vector<std::string> Walk(int missions, double maxSeconds) {
        auto& input = InputSystem::For(world).UseSource<ScriptedInputSource>();
        Load("Startup");
        MenuBot bot(input, missions);
        std::vector<std::string> screens;
        bot.onAction = [&](const std::string& line) {
            if (line.rfind("screen: ", 0) == 0) screens.push_back(line.substr(8));
            if (line == "clicks AdsPlugin/AdCanvas/FullScreenAd/Close") ++adsClosed;
        };
        for (int frame = 1; frame <= maxSeconds * 60 && !bot.done(); ++frame) {
            bot.Think();
            Step();
            if (frame % 60 == 0) calendar->Advance(std::chrono::seconds(1));
        }
        EXPECT_TRUE(bot.done()) << "still on '" << bot.screen() << "'";
        EXPECT_EQ(bot.missionsWon(), missions);
        EXPECT_EQ(bot.missionsLost(), 0);
        return screens;
    }

    int adsClosed = 0;  // by the ad's own close control
};

TEST_F(MenuWalkTest, ANewPlayerGoesThroughTheMenusAndWinsThreeMissions) {
    SetByPass(false);
    const std::vector<std::string> screens = Walk(3, 600);
    // With consent the ads load: the menu's first Play shows one at once; later interstitials
    // wait out the remote interval, so the next comes as the third mission starts.
    const std::vector<std::string> expected{
        "start-up", "consent question", "start-up", "main menu", "full-screen ad", "menu loading",
        "mode selection", "mission selection", "menu loading",
        "mission", "double reward offer", "mission", "mission complete (1 won, 0 lost)",
        "mission", "double reward offer", "mission", "mission complete (2 won, 0 lost)",
        "mission", "full-screen ad", "mission", "double reward offer", "mission", "mission complete (3 won, 0 lost)"};
    EXPECT_EQ(screens, expected);
    EXPECT_EQ(adsClosed, 2);
    EXPECT_EQ(DataManager::Instance()->GetTotalLevelsUnlocked(), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("FirstTime"), 0) << "the skip was never used";
}

TEST_F(MenuWalkTest, PlayingOnThroughEveryMissionAnswersTheOffersAndTheRatingRequestOnTheWay) {
    SetByPass(false);
    const std::vector<std::string> screens = Walk(10, 1200);
    // Between missions the result flow offers upgrades after missions 3, 5 and 7 and asks for
    // a rating after mission 4; each waits for its own button, in this order.
    const char* const between[] = {"zoom upgrade offer", "rating request", "range upgrade offer", "recoil upgrade offer"};
    auto from = screens.begin();
    for (const char* screen : between) {
        from = std::find(from, screens.end(), screen);
        EXPECT_NE(from, screens.end()) << screen << " in its place";
    }
    EXPECT_EQ(DataManager::Instance()->GetTotalLevelsUnlocked(), 10);
}

TEST_F(MenuWalkTest, TheCommandRunsTheBotFromTheStartUpSceneAndTheSwitchSkipsTheMenus) {
    test::TempFolder data;
    const test::ProcessResult result = test::RunDeadeye(
        {"run", "--scene", "Startup", "--bot", "--missions", "3", "--data-dir", data.Path().string()});
    EXPECT_EQ(result.status, 0) << result.output;
    for (const char* line : {"bot screen: consent question", "bot clicks Canvas/TermsPanel/Yes",
                             "bot clicks AdsPlugin/AdCanvas/FullScreenAd/Close",
                             "bot screen: mission complete (3 won, 0 lost)", "the bot is done: 3 won, 0 lost"})
        EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n" << result.output;
    EXPECT_EQ(result.output.find("bot screen: main menu"), std::string::npos) << "a new player starts in the first mission";

    // The next launch asks nothing and goes through the menus.
    const test::ProcessResult again = test::RunDeadeye(
        {"run", "--scene", "Startup", "--bot", "--missions", "1", "--data-dir", data.Path().string()});
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(again.output.find("consent question"), std::string::npos);
    EXPECT_NE(again.output.find("bot screen: mission selection"), std::string::npos) << again.output;
}

}  // namespace
}  // namespace deadeye
