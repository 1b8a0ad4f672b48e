// The gameplay scene's panels played through their buttons, as a player would: the
// objective's start, pause and resume, a death that brings the failure panel with its reason,
// a revival paid by a watched video, and retry from the pause panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MissionLaunch.h"
#include "mission/GameManager.h"
#include "mission/GamePlayObjectiveHandler.h"
#include "mission/GamePlayUIHandler.h"
#include "platform/ui/Text.h"
#include "scenarios/PanelPlayFixture.h"
#include "services/RemoteValues.h"
#include "weapon/PlayerHealthManager.h"

namespace deadeye {
namespace {

// Works the gameplay scene's panels by their scene paths, mostly with the fixture's Press,
// RunUntil and Showing. The constructor launches the mission before each test body, and each body
// checks the launched flag before it touches the scene. Some panels and buttons appear only after
// a delay, so the tests play frames before pressing them. The last test calls the HUD's NextLevel
// directly instead of playing whole missions.
class ResultFlowTest : public test::PanelPlayFixture {
protected:
    // Googletest's fatal assertions cannot be used in a constructor, so the launch result is kept
    // in a flag for the tests to assert.
    ResultFlowTest() {
        std::vector<std::string> errors;
        launched = LaunchMission(world, MissionChoice{0, 1}, errors) == LaunchStatus::Started;
    }
    // This value is static and outlives the world; setting it to the earliest time point keeps one
    // test's advert time from reaching the next.
    ~ResultFlowTest() override { RemoteValues::Time1ForAds = CalendarClock::TimePoint::min(); }

    static GameObject* Object(const std::string& path) { return GameObject::Find(path); }

    bool launched = false;
};

TEST_F(ResultFlowTest, TheObjectiveWaitsForItsStartButtonPauseHoldsGameTimeUntilResumeAndRetryStartsAfresh) {
    ASSERT_TRUE(launched);
    Step();
    EXPECT_TRUE(Showing("Canvas/objective/parent"));
    // Press fails on an inactive object, so the wait for the button has to come first.
    RunUntil("Canvas/objective/parent/StartButton", 10);
    Press("Canvas/objective/parent/StartButton");
    EXPECT_FALSE(Showing("Canvas/objective/parent"));
    EXPECT_TRUE(GameManager::Instance()->gameStarted);

    Press("Canvas/gpPanel/Pause");
    EXPECT_TRUE(Showing("Canvas/pauseMenu"));
    EXPECT_EQ(Object("Canvas/pauseMenu/Target")->GetComponent<Text>()->text, "Kill 2 gunmen, spare the civilian");
    // Read after Press has returned, because Press itself plays frames. The two seconds of frames
    // that follow must then leave game time unchanged.
    const double paused = Time::time;
    RunFor(2);
    EXPECT_DOUBLE_EQ(Time::time, paused);
    Press("Canvas/pauseMenu/Resume");
    EXPECT_FALSE(Showing("Canvas/pauseMenu"));
    RunFor(1);
    EXPECT_GT(Time::time, paused + 0.9);

    Press("Canvas/gpPanel/Pause");
    Press("Canvas/pauseMenu/Retry");
    EXPECT_TRUE(Showing("Canvas/objective/parent")) << "a fresh attempt opens with its objective";
    EXPECT_FALSE(Showing("Canvas/pauseMenu"));
    // Retry was pressed from the pause menu, so this shows that the pause does not carry over into
    // the new attempt.
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
}

TEST_F(ResultFlowTest, ADeathShowsTheReasonThenARevivalVideoPutsThePlayerBack) {
    ASSERT_TRUE(launched);
    RunUntil("Canvas/objective/parent/StartButton", 10);
    Press("Canvas/objective/parent/StartButton");
    PlayerHealthManager* health = PlayerHealthManager::ins.get();
    ASSERT_NE(health, nullptr);
    health->TakeDamage(500);
    GamePlayUIHandler* hud = GamePlayUIHandler::Instance();
    EXPECT_TRUE(hud->isLevelfail);
    // RunUntil gives up silently at its time limit, so the assertion after it is what catches a
    // panel that never came.
    RunUntil("Canvas/levelFail", 2);
    ASSERT_TRUE(Showing("Canvas/levelFail"));
    EXPECT_TRUE(Showing("Canvas/levelFail/Reason/Killed"));
    EXPECT_FALSE(Showing("Canvas/levelFail/Reason/Escaped"));
    // The reason is shown first and then gives way to the panel that holds the Revive button.
    RunUntil("Canvas/levelFail/Failed", 4);
    EXPECT_FALSE(Showing("Canvas/levelFail/Reason"));

    RunFor(5);  // the failure's interstitial plays out first
    Press("Canvas/levelFail/Failed/Revive");
    RunFor(5.5);
    EXPECT_FALSE(Showing("Canvas/levelFail"));
    EXPECT_TRUE(Showing("Canvas/gpPanel"));
    EXPECT_FALSE(GameManager::Instance()->isCompleted);
    EXPECT_TRUE(GamePlayUIHandler::revivedOnce);
    EXPECT_FALSE(hud->isLevelfail);
}

TEST_F(ResultFlowTest, NextAfterAnOddMissionOffersItsUpgradeWithAWayOnToTheNextMission) {
    ASSERT_TRUE(launched);
    Step();
    for (auto [played, offer] : {std::pair{3, "Canvas/ZoomUpgradePanel"}, std::pair{5, "Canvas/rangeUpgradePanel"},
                                 std::pair{7, "Canvas/recoilUpgradepanel"}, std::pair{9, "Canvas/magazineUpgradePanel"}}) {
        SCOPED_TRACE(played);
        // Setting the number stands for having played that mission, so NextLevel can be tried for
        // four missions in one world.
        GameManager::levelNoToStartForTesting = played;
        GamePlayUIHandler::Instance()->NextLevel();
        Step();
        EXPECT_TRUE(Showing(offer));
        EXPECT_TRUE(Showing(std::string(offer) + "/Next"));
        // Hides this round's offer so that it is not still open when the next one is checked.
        Object(offer)->SetActive(false);
    }
}

}  // namespace
}  // namespace deadeye
