// The mission countdown: its label, its run-out (a failure, or the listeners' call), and its
// game-time clock.
#include <gtest/gtest.h>

#include "mission/MissionFixture.h"
#include "mission/TimerHandler.h"

namespace deadeye {
namespace {

// Tests the countdown in two parts: the label as a plain function of the seconds, and a live timer
// driven by StartTime, AddTime and passing frames. The live timer is wired while off and then
// woken, and each test starts its clock. What a run-out does depends on the listeners of
// TimeCompleteEvent and on isLevelComplete, so those are set before the clock starts. A LabelCase
// pairs a time with its expected text.
struct LabelCase {
    float seconds;
    const char* shown;
};

class TimerLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(TimerLabelTest, ShowsTheSecondsWithinTheMinuteRoundedHalfToEven) {
    EXPECT_EQ(TimerHandler::Label(GetParam().seconds), GetParam().shown);
}

// The cases fit rounding first and taking the remainder by sixty second: 59.6 becomes 60 and shows
// 0, where the other order would show 60. Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4,
// and 125 leaves 5.
INSTANTIATE_TEST_SUITE_P(Seconds, TimerLabelTest,
                         ::testing::Values(LabelCase{60.f, "0"}, LabelCase{59.6f, "0"}, LabelCase{59.4f, "59"},
                                           LabelCase{90.f, "30"}, LabelCase{60.4f, "0"}, LabelCase{2.5f, "2"},
                                           LabelCase{3.5f, "4"}, LabelCase{0.5f, "0"}, LabelCase{0.f, "0"},
                                           LabelCase{125.f, "5"}));

class TimerHandlerTest : public test::MissionFixture {
protected:
    TimerHandlerTest() {
        GameObject* object = GameObject::Create("Timer");
        object->SetActive(false);
        timer = object->AddComponent<TimerHandler>();
        timer->timer = Child(object, "Label")->AddComponent<Text>();
        timer->TimerBg = Child(object, "Bg");
        object->SetActive(true);
    }
    TimerHandler* timer = nullptr;
};

TEST_F(TimerHandlerTest, IsHiddenUntilStartedThenCountsDownAndShowsItsLabel) {
    EXPECT_EQ(TimerHandler::ins.get(), timer);
    EXPECT_FALSE(timer->timer->gameObject()->activeSelf());
    EXPECT_FALSE(timer->TimerBg->activeSelf());
    timer->StartTime(60);
    Step();
    EXPECT_EQ(timer->timer->text, "0") << "a full minute is shown as 0";
    EXPECT_TRUE(timer->timer->gameObject()->activeSelf());
    EXPECT_TRUE(timer->TimerBg->activeSelf());
    RunFor(1);
    EXPECT_EQ(timer->timer->text, "59");
    // About 59 seconds plus 5 make 64, which shows as 4 within the minute.
    timer->AddTime(5);
    Step();
    EXPECT_EQ(timer->timer->text, "4");
}

TEST_F(TimerHandlerTest, RunningOutFailsTheMissionAndFreezesTheGame) {
    StartMission(9, 3);
    // Switched on by hand, so that the run-out has a panel to hide.
    hud->gpPanel->SetActive(true);
    timer->StartTime(1);
    RunFor(1.1);
    EXPECT_FALSE(timer->counting());
    // Exactly 0, even though the last frame may carry the clock past it.
    EXPECT_EQ(timer->totalTime, 0);
    EXPECT_EQ(timer->timer->text, "0");
    EXPECT_TRUE(hud->isLevelfail);
    EXPECT_FALSE(hud->gpPanel->activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(Reported("L_10_FL"));
    RunFor(1.5);
    EXPECT_TRUE(hud->levelFail->activeSelf()) << "the failure panel comes in real time";
}

TEST_F(TimerHandlerTest, RunningOutAfterTheMissionIsCompleteChangesNothing) {
    StartMission(9, 3);
    hud->isLevelComplete = true;
    timer->StartTime(0.5f);
    RunFor(1);
    EXPECT_FALSE(hud->isLevelfail);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(Reported("FL"));
}

TEST_F(TimerHandlerTest, ATimerWithListenersTellsThemInsteadOfFailingTheMission) {
    StartMission(9, 3);
    int told = 0;
    timer->TimeCompleteEvent.AddListener([&] { ++told; });
    timer->StartTime(0.5f);
    RunFor(1);
    // The run goes on for half a second after the run-out, so a listener called again on later
    // frames would count above 1.
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(hud->isLevelfail);
    EXPECT_FALSE(Reported("FL"));
    timer->StartTime(0.5f);
    RunFor(1);
    EXPECT_EQ(told, 2) << "each run-out is told";
}

TEST_F(TimerHandlerTest, CountsGameTimeSoAFrozenGameHoldsTheClock) {
    timer->StartTime(10);
    Time::timeScale = 0;
    RunFor(5);
    EXPECT_FLOAT_EQ(timer->totalTime, 10);
    Time::timeScale = 1;
    RunFor(2);
    // The tolerance leaves room for frames that do not add up to exactly 2 seconds.
    EXPECT_NEAR(timer->totalTime, 8, 0.05);
}

}  // namespace
}  // namespace deadeye
