// The heads-up display's own steps: navigation after a mission, the head-shot banner, the
// completion step after a failure, and the delayed calls that end with the display.
#include <gtest/gtest.h>

#include "mission/MissionFixture.h"
#include "platform/content/SceneDirector.h"
#include "platform/ui/Image.h"

namespace deadeye {
namespace {

class GamePlayUIHandlerTest : public test::MissionFixture {
protected:
    GamePlayUIHandlerTest() {
        for (auto field : {&GamePlayUIHandler::ZoomUpgradePanel, &GamePlayUIHandler::rangeUpgradePanel,
                           &GamePlayUIHandler::recoilUpgradepanel, &GamePlayUIHandler::magazineUpgradePanel})
            hud->*field = Child(hud->gameObject(), "Offer", false);
    }
    // The scene a Next, Restart or menu button asked for, once the frame has ended.
    std::string SceneAfterFrame() {
        Step();
        return world.scenes().activeScene().name;
    }
};

struct NextCase {
    int played;
    int next;
    std::string scene;                        // empty: an upgrade offer stays on screen
    Ref<GameObject> GamePlayUIHandler::*offer;
    std::string preference;
};

class GamePlayUIHandlerNextTest : public GamePlayUIHandlerTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(GamePlayUIHandlerNextTest, NextSelectsTheFollowingMissionAndGoesWhereTheMissionSays) {
    const NextCase c = GetParam();
    GameManager::levelNoToStartForTesting = c.played;
    hud->NextLevel();
    EXPECT_EQ(GameManager::levelNoToStartForTesting, c.next);
    EXPECT_EQ(data->currentLevelSelected, c.next);
    EXPECT_TRUE(GamePlayUIHandler::isNext);
    if (c.offer) {
        EXPECT_TRUE((hud->*c.offer)->activeSelf());
        EXPECT_EQ(PlayerPrefs::GetInt(c.preference), 1);
    }
    EXPECT_EQ(SceneAfterFrame(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(
    Missions, GamePlayUIHandlerNextTest,
    ::testing::Values(NextCase{0, 1, "GamePlay", nullptr, ""}, NextCase{4, 5, "GamePlay", nullptr, ""},
                      NextCase{28, 0, "GamePlay", nullptr, ""},
                      NextCase{3, 4, "", &GamePlayUIHandler::ZoomUpgradePanel, "SetzoomPanel"},
                      NextCase{5, 6, "", &GamePlayUIHandler::rangeUpgradePanel, "SetrangePanel"},
                      NextCase{7, 8, "", &GamePlayUIHandler::recoilUpgradepanel, "SetrecoilPanel"},
                      NextCase{9, 10, "", &GamePlayUIHandler::magazineUpgradePanel, "SetmagazinePanel"},
                      NextCase{15, 16, "GamePlay", nullptr, ""}));

struct NextCapCase {
    int played;
    bool capped;  // nextLevelUnlockFlag with maximunLevelNo 2
    int next;
};

class GamePlayUIHandlerNextCapTest : public GamePlayUIHandlerTest, public ::testing::WithParamInterface<NextCapCase> {};

TEST_P(GamePlayUIHandlerNextCapTest, NextNeverLeadsPastTheLastMissionTheControllerCanOpen) {
    const NextCapCase c = GetParam();
    StartMission(c.played, 1, [&](GameManager& g) {
        g.nextLevelUnlockFlag = c.capped;
        g.maximunLevelNo = 2;
    });
    hud->NextLevel();
    EXPECT_EQ(GameManager::levelNoToStartForTesting, c.next);
    EXPECT_EQ(data->currentLevelSelected, c.next);
}

INSTANTIATE_TEST_SUITE_P(Missions, GamePlayUIHandlerNextCapTest,
                         ::testing::Values(NextCapCase{0, true, 1}, NextCapCase{1, true, 2}, NextCapCase{2, true, 2},
                                           NextCapCase{2, false, 3}));

TEST_F(GamePlayUIHandlerTest, NextAfterTheRiflePurchaseMissionGoesToTheMenuOnlyTheFirstTime) {
    GameManager::levelNoToStartForTesting = 2;
    hud->NextLevel();
    EXPECT_EQ(PlayerPrefs::GetInt("GunPurchase"), 1);
    EXPECT_EQ(GameManager::levelNoToStartForTesting, 3);
    EXPECT_EQ(SceneAfterFrame(), "MainMenu");

    MakeHud();
    GameManager::levelNoToStartForTesting = 2;
    hud->NextLevel();
    EXPECT_EQ(GameManager::levelNoToStartForTesting, 3);
    EXPECT_EQ(SceneAfterFrame(), "GamePlay");
}

TEST_F(GamePlayUIHandlerTest, TheHeadShotBannerShowsForTwoSecondsOfGameTimeAndComesBackOpaque) {
    hud->HeadShot = Child(hud->gameObject(), "HeadShot", false);
    auto* image = hud->HeadShot->AddComponent<Image>();
    image->color = Color{1, 0, 0, 0.3f};
    hud->HeadShotHandler();
    EXPECT_TRUE(hud->HeadShot->activeSelf());
    Time::timeScale = 0;
    RunFor(3);
    EXPECT_TRUE(hud->HeadShot->activeSelf()) << "a frozen game holds the banner";
    Time::timeScale = 1;
    RunFor(2.1);
    EXPECT_FALSE(hud->HeadShot->activeSelf());
    EXPECT_EQ(image->color, (Color{1, 1, 1, 1}));
}

TEST_F(GamePlayUIHandlerTest, TheCompletionStepDoesNothingOnceTheMissionIsLost) {
    hud->isLevelfail = true;
    hud->gpPanel->SetActive(true);
    const int cash = Cash();
    hud->LevelComplete(0);
    RunFor(3);
    EXPECT_FALSE(hud->isLevelComplete);
    EXPECT_TRUE(hud->gpPanel->activeSelf());
    EXPECT_EQ(Cash(), cash);
}

TEST_F(GamePlayUIHandlerTest, SwitchingTheDisplayOffCancelsItsPendingCalls) {
    const int cash = Cash();
    hud->LevelComplete(0);
    hud->gameObject()->SetActive(false);
    RunFor(3);
    EXPECT_EQ(Cash(), cash);
}

TEST_F(GamePlayUIHandlerTest, ANewSceneClearsTheRewardAndRevivalFlags) {
    GamePlayUIHandler::rewardGiven = true;
    GamePlayUIHandler::revivedOnce = true;
    MakeHud();
    Step();
    EXPECT_FALSE(GamePlayUIHandler::rewardGiven);
    EXPECT_FALSE(GamePlayUIHandler::revivedOnce);
}

}  // namespace
}  // namespace deadeye
