// The objective panels: typing in real time, the left panel's freeze, the start buttons and
// the aiming hint of mission 1.
#include <gtest/gtest.h>

#include "data/GameStaticDataContainer.h"
#include "mission/GamePlayObjectiveHandler.h"
#include "mission/MissionFixture.h"
#include "mission/TimerHandler.h"
#include "platform/ui/Image.h"

namespace deadeye {
namespace {

// Gives each test an objective handler wired to the mission fixture's display and one record of
// mission text. The tests press the handler's methods directly, let frames pass with Step or
// RunFor, then compare labels with `record` and check which panels are active. The panels start
// switched off, so finding one on means the handler opened it.
class GamePlayObjectiveHandlerTest : public test::MissionFixture {
protected:
    GamePlayObjectiveHandlerTest() {
        record = std::make_unique<LevelsData>();
        record->missionHeading = "HEADING";
        record->gameplayHeading = "LEFT HEADING";
        record->targetDescription = "Kill the guard";
        // Fifty identical characters give the typing a known length, which the real-time and
        // per-frame tests below both rely on.
        record->missionDescription = std::string(50, 'x');
        records = std::make_unique<GameStaticDataContainer>();
        // The container gets a plain pointer here and `data` gets one on the next line; ownership
        // stays with the fixture's two unique_ptr members, so both must live as long as a test
        // reads the text.
        records->levelData.push_back(record.get());
        data->allStaticData = records.get();

        GameObject* canvas = hud->gameObject();
        GameObject* object = GameObject::Create("Objective");
        objective = object->AddComponent<GamePlayObjectiveHandler>();
        objective->parent = Child(canvas, "Central", false);
        objective->startButton = Child(canvas, "Start", false);
        objective->leftSidePanel = Child(canvas, "Left", false);
        objective->leftPanelStartButton = Child(canvas, "LeftStart", false);
        // Pointers to members let one loop fill six fields. Child runs once per pass, so each
        // field gets a label object of its own and a text written to the wrong label shows up.
        for (auto field : {&GamePlayObjectiveHandler::targetDetail, &GamePlayObjectiveHandler::objectiveDeatail,
                           &GamePlayObjectiveHandler::missionName, &GamePlayObjectiveHandler::leftTargetDetail,
                           &GamePlayObjectiveHandler::leftObjectiveDeatail, &GamePlayObjectiveHandler::leftMissionName})
            objective->*field = Child(canvas, "Label")->AddComponent<Text>();
        hud->enemypointer = Child(canvas, "Pointer", false);
        hud->level3tutorial = Child(canvas, "AimHint", false);
    }

    std::unique_ptr<LevelsData> record;
    std::unique_ptr<GameStaticDataContainer> records;
    GamePlayObjectiveHandler* objective = nullptr;
};

TEST_F(GamePlayObjectiveHandlerTest, TheCentralStoryTypesInRealTimeThenItsStartButtonStartsPlay) {
    StartMission(0, 1, [](GameManager& g) {
        g.gamePlayLevelData[0].hasCutSceneOnStart = true;  // play waits for the button
    });
    objective->ShowObjective(false);
    EXPECT_TRUE(objective->parent->activeSelf());
    EXPECT_EQ(objective->missionName->text, "HEADING");
    EXPECT_EQ(objective->targetDetail->text, "Kill the guard");
    Time::timeScale = 0;
    // 0.06 s of real time per character, so about 3 s for 50 however frozen the game is.
    RunFor(2.8);
    // 2.8 s at 0.06 s per character is about 46 of the 50, so the text must still be short and the
    // button hidden. The next 0.7 s brings the total to 3.5 s, past the 3 s needed.
    EXPECT_LT(objective->objectiveDeatail->text.size(), 50u);
    EXPECT_FALSE(objective->startButton->activeSelf());
    RunFor(0.7);
    EXPECT_EQ(objective->objectiveDeatail->text, record->missionDescription);
    EXPECT_TRUE(objective->startButton->activeSelf());

    // Finishing the text reveals the button but does not start play; that takes the StartMission
    // call below, which also undoes the zero time scale set above.
    EXPECT_FALSE(game->gameStarted);
    objective->StartMission();
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(objective->parent->activeSelf());
    EXPECT_TRUE(game->gameStarted);
}

TEST_F(GamePlayObjectiveHandlerTest, TheLeftPanelFreezesTheGameUntilItsStartButton) {
    StartMission(0, 1);
    // Switched on first, so that finding it off after ShowObjective(true) shows that the call hid
    // it, and finding it on again later shows that StartGame brought it back.
    hud->gpPanel->SetActive(true);
    objective->ShowObjective(true);
    EXPECT_TRUE(objective->leftSidePanel->activeSelf());
    EXPECT_FALSE(hud->gpPanel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 0);
    EXPECT_EQ(objective->leftMissionName->text, "LEFT HEADING");
    // At the central panel's 0.06 s per character the 50 characters would need 3 s. Being done
    // within 1.5 s tells this panel's typing from that one, and it happens while the time scale is
    // 0.
    RunFor(1.5);
    EXPECT_EQ(objective->leftObjectiveDeatail->text, record->missionDescription) << "one character per frame";
    EXPECT_TRUE(objective->leftPanelStartButton->activeSelf());
    objective->StartGame();
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(objective->leftSidePanel->activeSelf());
    EXPECT_TRUE(hud->gpPanel->activeSelf());
    EXPECT_TRUE(hud->enemypointer->activeSelf());
}

TEST_F(GamePlayObjectiveHandlerTest, TheAimingHintOfMissionOneHidesOnceASecondAfterTheFirstSwipe) {
    StartMission(1, 1);
    // In mission 1 StartGame shows the hint and holds the enemy pointer back; in mission 0, tested
    // above, the pointer appears at once.
    objective->StartGame();
    EXPECT_TRUE(hud->level3tutorial->activeSelf());
    EXPECT_FALSE(hud->enemypointer->activeSelf());
    // A new HideTutorial routine starts on every frame, as during a long swipe. The wait has to
    // run from the first one: if each start began it again, the hint would still be up 0.6 s after
    // the last.
    for (int frame = 0; frame < 30; ++frame) {
        objective->StartRoutine(objective->HideTutorial());
        Step();
    }
    // The stored key marks the moment the hint is dismissed, so its absence shows that the second
    // has not yet passed.
    EXPECT_FALSE(PlayerPrefs::HasKey("aimtutorial"));
    RunFor(0.6);
    EXPECT_EQ(PlayerPrefs::GetInt("aimtutorial"), 1);
    EXPECT_FALSE(hud->level3tutorial->activeSelf());
    EXPECT_TRUE(hud->enemypointer->activeSelf());
}

TEST_F(GamePlayObjectiveHandlerTest, TheCentralPanelTakesTheDecorationSetOfTheMissionIndexModuloFour) {
    GameObject* canvas = hud->gameObject();
    // Each pair joins an image field to the list its sprite is picked from. The three lists hold
    // the same four names, so one expected name serves all three checks.
    for (auto [image, list] : {std::pair{&GamePlayObjectiveHandler::panel, &GamePlayObjectiveHandler::panelList},
                               std::pair{&GamePlayObjectiveHandler::character, &GamePlayObjectiveHandler::characterList},
                               std::pair{&GamePlayObjectiveHandler::topbar, &GamePlayObjectiveHandler::topbarList}}) {
        objective->*image = Child(canvas, "Decoration")->AddComponent<Image>();
        objective->*list = {"set0", "set1", "set2", "set3"};
    }
    // 6 modulo 4 is 2, hence "set2" below. The handler picks the sprites while a frame runs, so
    // the mission must be chosen before Step.
    data->currentLevelSelected = 6;
    Step();
    EXPECT_EQ(objective->panel->sprite, "set2");
    EXPECT_EQ(objective->character->sprite, "set2");
    EXPECT_EQ(objective->topbar->sprite, "set2");
}

TEST_F(GamePlayObjectiveHandlerTest, StartingTheTimedMissionStartsItsCountdownWithItsOwnTime) {
    GameObject* timerObject = Child(hud->gameObject(), "Timer");
    auto* timer = timerObject->AddComponent<TimerHandler>();
    timer->totalTime = 45;
    objective->timer = timerObject;
    // Mission 8 is the counter-check: it has the same timer attached, yet StartGame must leave it
    // idle and its 45 seconds untouched for mission 9.
    StartMission(8, 3);
    objective->StartGame();
    EXPECT_FALSE(timer->counting()) << "only the timed mission counts";
    StartMission(9, 3);
    objective->StartGame();
    EXPECT_TRUE(timer->counting());
    RunFor(1);
    // totalTime is itself the remaining time: 45 less one second is 44, with a small allowance for
    // the length of a frame.
    EXPECT_NEAR(timer->totalTime, 44, 0.05);
}

}  // namespace
}  // namespace deadeye
