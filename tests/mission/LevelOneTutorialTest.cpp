// The first mission's hints follow the zoom slider until the rifle locks on the target.
#include <gtest/gtest.h>

#include "mission/LevelOneTutorial.h"
#include "mission/MissionFixture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "weapon/FPSInputController.h"

namespace deadeye {
namespace {

// Places the tutorial on a small canvas with a slider and an input controller, then checks which
// hints are on and what the description says. A test steers it through StartLevel, the slider's
// value, the time scale and targetlocked. Most reactions come in the next frame, so a Step stands
// between the change and the check, while Shoot acts at once. The constructor wakes the tutorial
// last, so a test begins with the opening hint already set.
class LevelOneTutorialTest : public test::MissionFixture {
protected:
    LevelOneTutorialTest() {
        // Play waits for the opening, so each test starts it when it wants.
        MakeGameManager(0, 1, [](GameManager& g) { g.gamePlayLevelData[0].hasCutSceneOnStart = true; });
        GameObject* canvas = hud->gameObject();
        slider = Child(canvas, "Slider")->AddComponent<Slider>();
        // The range must reach 50 before the tutorial wakes, since the tests expect the slider at
        // 50 and set it to 30.
        slider->set_maxValue(50);
        input = GameObject::Create("Input")->AddComponent<FPSInputController>();
        input->slider = slider;
        GameObject* object = GameObject::Create("Tutorial");
        // Stays off until the references below are filled in, because the opening hint already
        // uses the slider and the description on waking.
        object->SetActive(false);
        tutorial = object->AddComponent<LevelOneTutorial>();
        tutorial->inputController = input;
        tutorial->shootButton = {Child(canvas, "Fire", false)};
        tutorial->shootButtonTutorial = Child(canvas, "TapHint", false);
        tutorial->sliderObject = Child(canvas, "SlideHint", false);
        tutorial->mainSlider = slider->gameObject();
        tutorial->AimToTarget = Child(canvas, "AimToTarget");
        tutorial->TargetLocked = Child(canvas, "TargetLocked");
        tutorial->Description = Child(canvas, "Description");
        tutorial->Description->AddComponent<RectTransform>();
        tutorial->DescriptionText = Child(tutorial->Description.get(), "Text");
        label = tutorial->DescriptionText->AddComponent<Text>();
        tutorial->PlayButton = Child(canvas, "Play", false);
        object->SetActive(true);
    }
    Vector2 DescriptionAt() const { return tutorial->Description->GetComponent<RectTransform>()->anchoredPosition(); }

    Slider* slider = nullptr;
    FPSInputController* input = nullptr;
    LevelOneTutorial* tutorial = nullptr;
    Text* label = nullptr;
};

TEST_F(LevelOneTutorialTest, ThePlayButtonComesSevenSecondsAfterTheHintWithTheSliderAtFifty) {
    EXPECT_EQ(LevelOneTutorial::ins.get(), tutorial);
    EXPECT_EQ(label->text, "Zoom in On Your Target by Slide Up!");
    // There is one Description object and it is moved between parents: from the canvas to the
    // slider here, and to AimToTarget once the player has zoomed.
    EXPECT_EQ(tutorial->Description->transform()->parent(), slider->transform());
    EXPECT_EQ(DescriptionAt(), (Vector2{-420, 50}));
    // 6.9 and then 7.1 seconds in total enclose the seven, leaving room for frames that do not
    // land on it exactly.
    RunFor(6.9);
    EXPECT_FALSE(tutorial->PlayButton->activeSelf());
    RunFor(0.2);
    EXPECT_TRUE(tutorial->PlayButton->activeSelf());
    EXPECT_FLOAT_EQ(slider->value(), 50);
}

TEST_F(LevelOneTutorialTest, NoHintChangesBeforePlayStarts) {
    RunFor(1);
    EXPECT_FALSE(tutorial->sliderObject->activeSelf());
    game->StartLevel();
    // The flag is set within StartLevel itself; the hint needs the frame that follows.
    EXPECT_TRUE(tutorial->levelStarted);
    Step();
    EXPECT_TRUE(tutorial->sliderObject->activeSelf()) << "unzoomed: slide up";
    EXPECT_FALSE(tutorial->shootButton[0]->activeSelf());
}

TEST_F(LevelOneTutorialTest, SlidingPastTwentyInOneFrameShowsTheShootButtonsAndTheAimHint) {
    game->StartLevel();
    Step();
    // One jump from below twenty to 30, so a single frame has to do both the showing and the
    // hiding.
    slider->set_value(30);
    Step();
    EXPECT_TRUE(tutorial->shootButton[0]->activeSelf());
    EXPECT_FALSE(tutorial->shootButtonTutorial->activeSelf());
    EXPECT_FALSE(tutorial->sliderObject->activeSelf()) << "the same frame hides the slide hint";
    EXPECT_EQ(tutorial->Description->transform()->parent(), tutorial->AimToTarget->transform());
    EXPECT_EQ(DescriptionAt(), (Vector2{710, 490}));
    EXPECT_EQ(label->text, "Aim At Enemy using Swipe on Screen ");
    // The description already has its new parent, place and text while it is still switched off.
    EXPECT_FALSE(tutorial->Description->activeSelf());

    slider->set_value(0);
    Step();
    EXPECT_FALSE(tutorial->sliderObject->activeSelf()) << "passed hints do not come back";
}

TEST_F(LevelOneTutorialTest, AFrozenGameHidesTheControlsAndTheLockShowsTheTapHint) {
    game->StartLevel();
    // Slowed, not stopped: a scale of 0.2 already counts as frozen for the controls.
    Time::timeScale = 0.2f;
    // Switched on by hand, so the frame has something to hide.
    tutorial->shootButton[0]->SetActive(true);
    Step();
    EXPECT_FALSE(tutorial->shootButton[0]->activeSelf());
    EXPECT_FALSE(tutorial->sliderObject->activeSelf());
    Time::timeScale = 1;
    tutorial->targetlocked = true;
    // No Step follows, so Shoot itself must bring up both the button and the tap hint.
    tutorial->Shoot();
    EXPECT_TRUE(tutorial->shootButton[0]->activeSelf());
    EXPECT_TRUE(tutorial->shootButtonTutorial->activeSelf());
}

}  // namespace
}  // namespace deadeye
