// The result panels' own steps: the level-complete score, the failure panel's fade, reason,
// stages and skip, the pause panel's objective, and the rating offer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/GameStaticDataContainer.h"
#include "data/LevelsData.h"
#include "mission/LevelCompletePanelHandler.h"
#include "mission/LevelFailPanelHandler.h"
#include "mission/MissionFixture.h"
#include "mission/PausePanelHandler.h"
#include "mission/RateUsPanelGamePlay.h"
#include "platform/ui/Image.h"
#include "services/AdsPlugin.h"

namespace deadeye {
namespace {

// Checks the result panels one at a time. Each is built under the display's canvas while off,
// given the labels and objects its test needs, and then switched on to fill itself in or, for the
// failure panel, to begin its stages. The inputs come from the mission controller, the data
// manager, the preferences and SniperConstants::failedText, and have to be set before the switch.
// A ScoreCase holds the two inputs first and then the three amounts expected from them.
struct ScoreCase {
    int enemies, headShots;
    int bodyShotBonus, total, doubled;
};

class LevelCompleteScoreTest : public test::MissionFixture, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(LevelCompleteScoreTest, ThePanelShowsTheMissionHeadShotsBodyShotBonusAndTotal) {
    const ScoreCase c = GetParam();
    StartMission(1, c.enemies);
    // Written straight into the controller, so no enemy has to be killed for the score.
    game->totalHeadShotsTaken = c.headShots;
    GameObject* object = Child(hud->gameObject(), "levelComplete", false);
    auto* panel = object->AddComponent<LevelCompletePanelHandler>();
    // The five members are all text labels, so one loop can give each its own object through a
    // member pointer.
    for (auto field : {&LevelCompletePanelHandler::missions, &LevelCompletePanelHandler::headShot,
                       &LevelCompletePanelHandler::boyshot, &LevelCompletePanelHandler::total,
                       &LevelCompletePanelHandler::coinsText})
        panel->*field = Child(object, "Label")->AddComponent<Text>();
    object->SetActive(true);
    EXPECT_EQ(panel->missions->text, "100");
    EXPECT_EQ(panel->headShot->text, std::to_string(c.headShots));
    EXPECT_EQ(panel->boyshot->text, std::to_string(c.bodyShotBonus));
    EXPECT_EQ(panel->total->text, std::to_string(c.total));
    EXPECT_EQ(panel->coinsText->text, std::to_string(c.doubled));
    // The coins kept by the panel are the plain total; only the coinsText label shows the doubled
    // amount.
    EXPECT_EQ(panel->coinEarned, c.total);
}

// The amounts fit 100 for the mission, 100 for each head shot and 50 for each other enemy. With 5
// enemies and 2 head shots that is 100 + 200 + 150 = 450, doubled 900. The second case has no body
// shots and the third no head shots.
INSTANTIATE_TEST_SUITE_P(Missions, LevelCompleteScoreTest,
                         ::testing::Values(ScoreCase{5, 2, 150, 450, 900}, ScoreCase{3, 3, 0, 400, 800},
                                           ScoreCase{1, 0, 50, 150, 300}, ScoreCase{2, 1, 50, 250, 500}));

// An ad wrapper whose rewarded video is always loaded.
struct LoadedAds : AdsPlugin {
    bool IsRewardedLoaded(const std::string&) const override { return true; }
};

class ResultPanelsTest : public test::MissionFixture {
protected:
    // The failure panel of the scene: backdrop, the three stages, one reason entry per reason.
    LevelFailPanelHandler* MakeFailPanel() {
        GameObject* object = Child(hud->gameObject(), "levelFail", false);
        auto* panel = object->AddComponent<LevelFailPanelHandler>();
        panel->Bg = Child(object, "Bg")->AddComponent<Image>();
        // The reason view starts on and the result view off, so the later change from one to the
        // other can be seen.
        panel->stuck = Child(object, "Stuck", true);
        panel->FailedReaspn = Child(object, "Reason", true);
        panel->failed = Child(object, "Failed", false);
        // An entry's place in the list is its reason's number. All start off, so the one found on
        // was chosen by the panel.
        for (int reason = 0; reason < 5; ++reason)
            panel->FailedText.push_back(Child(panel->FailedReaspn.get(), "Reason" + std::to_string(reason), false));
        // Takes the place of the bare panel made by the fixture, so the display and the test work
        // with the same object.
        hud->levelFail = object;
        return panel;
    }
};

TEST_F(ResultPanelsTest, TheFailureBackdropFadesInTwentySixStepsOnePerFrame) {
    LevelFailPanelHandler* panel = MakeFailPanel();
    panel->gameObject()->SetActive(true);
    // Alpha is a fraction, so it is scaled to 0..255 and rounded; a step such as 10/255 has no
    // exact float value.
    std::vector<int> steps{static_cast<int>(std::lround(panel->Bg->color.a * 255))};
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        const int alpha = static_cast<int>(std::lround(panel->Bg->color.a * 255));
        // Only changes are recorded. The 26 values need 25 changes after the first reading, so the
        // spare frames of the 30 also show that nothing moves afterwards.
        if (alpha != steps.back()) steps.push_back(alpha);
    }
    std::vector<int> expected;
    // Runs 0, 10, 20 up to 250, so the backdrop ends just short of fully opaque.
    for (int step = 0; step < 26; ++step) expected.push_back(step * 10);
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(panel->Bg->color.r, 1);
}

TEST_F(ResultPanelsTest, TheFailurePanelNamesTheReasonThenMovesToItsResultViewAfterThreeSecondsEvenInAFrozenGame) {
    StartMission(2, 3);
    LevelFailPanelHandler* panel = MakeFailPanel();
    // Set before the panel comes on, as the reason is expected to show at once, without a frame in
    // between.
    SniperConstants::failedText = FailedText::Bombed;
    panel->gameObject()->SetActive(true);
    for (int reason = 0; reason < 5; ++reason)
        EXPECT_EQ(panel->FailedText[reason]->activeSelf(), reason == 3) << reason;
    // A countdown's run-out leaves the game frozen behind the panel.
    Time::timeScale = 0;
    RunFor(2.9);
    EXPECT_TRUE(panel->FailedReaspn->activeSelf());
    RunFor(0.2);
    EXPECT_FALSE(panel->FailedReaspn->activeSelf());
    EXPECT_TRUE(panel->failed->activeSelf());
    // Missions count from 0 and the log from 1, so mission 2 is logged as level 3.
    EXPECT_TRUE(Logged("Level_3_Failed"));
}

TEST_F(ResultPanelsTest, SkippingAFailedMissionWithAVideoLoadedUnlocksOneMoreAndPlaysTheNext) {
    LevelFailPanelHandler* panel = MakeFailPanel();
    StartMission(1, 3);
    // Four missions are open while mission 1 is being played, so it is not the furthest one.
    data->dataContainer.totalLevelsUnlocked = 4;
    panel->SkipLevelButton();
    EXPECT_EQ(data->GetTotalLevelsUnlocked(), 4) << "no video, no unlock";
    EXPECT_EQ(GameManager::levelNoToStartForTesting, 2);

    GameObject::Create("Ads")->AddComponent<LoadedAds>();
    // The first skip already moved this to 2; it is put back so that the 2 below is the second
    // skip's result.
    GameManager::levelNoToStartForTesting = 1;
    panel->SkipLevelButton();
    EXPECT_EQ(data->GetTotalLevelsUnlocked(), 5) << "even though mission 1 was not the furthest one";
    EXPECT_EQ(GameManager::levelNoToStartForTesting, 2);
    EXPECT_TRUE(GamePlayUIHandler::isNext);
}

TEST_F(ResultPanelsTest, ThePausePanelRepeatsTheMissionsObjectiveAndTarget) {
    GameStaticDataContainer records;
    std::vector<std::unique_ptr<LevelsData>> stories;
    for (const char* story : {"first story", "second story"}) {
        stories.push_back(std::make_unique<LevelsData>());
        stories.back()->missionDescription = story;
        stories.back()->targetDescription = std::string("target of the ") + story;
        // The records take plain pointers while stories owns the objects. Growth of the vector
        // moves only the owning pointers, so the addresses stored here stay valid.
        records.levelData.push_back(stories.back().get());
    }
    data->allStaticData = &records;
    // Index 1 is the second story, so a panel that simply took the first record would fail.
    data->currentLevelSelected = 1;
    GameObject* object = Child(hud->gameObject(), "pauseMenu", false);
    auto* panel = object->AddComponent<PausePanelHandler>();
    panel->objective = Child(object, "Objective")->AddComponent<Text>();
    panel->targetDescription = Child(object, "Target")->AddComponent<Text>();
    object->SetActive(true);
    EXPECT_EQ(panel->objective->text, "second story");
    EXPECT_EQ(panel->targetDescription->text, "target of the second story");
}

TEST_F(ResultPanelsTest, TheRatingOfferIsOfferedOnceAfterTheMissionsThatAskForIt) {
    GameObject* object = Child(hud->gameObject(), "rateUS", false);
    object->AddComponent<RateUsPanelGamePlay>();
    hud->rateUS = object;
    // Mission 3 does not ask for a rating, mission 4 does.
    data->currentLevelSelected = 3;
    hud->RateUS();
    EXPECT_FALSE(object->activeSelf());
    data->currentLevelSelected = 4;
    hud->RateUS();
    EXPECT_TRUE(object->activeSelf());
    // The mark is stored when the offer appears, before the player has answered.
    EXPECT_EQ(PlayerPrefs::GetInt("rate_us"), 1);
    object->GetComponent<RateUsPanelGamePlay>()->Later();
    EXPECT_FALSE(object->activeSelf());
    // The mission is still 4, so only the earlier offer keeps the panel away.
    hud->RateUS();
    EXPECT_FALSE(object->activeSelf()) << "shown once";
}

}  // namespace
}  // namespace deadeye
