// The heads-up display's own steps: navigation after a mission, the head-shot banner, the
// completion step after a failure, the delayed calls that end with the display, pause and
// resume, the rewarded-video offer and the revival.
#include <gtest/gtest.h>

#include "mission/MissionFixture.h"
#include "platform/content/SceneDirector.h"
#include "mission/GamePlayObjectiveHandler.h"
#include "mission/MissionRevival.h"
#include "mission/TimerHandler.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Image.h"
#include "services/AdsPlugin.h"
#include "weapon/PlayerHealthManager.h"

namespace deadeye {
namespace {

// Adds the four upgrade offers to the fixture's display and a way to see which scene a button
// leads to. The tests for navigation, the banner, completion, freezing and revival build on it,
// each calling the display's methods directly and reading flags, panels, stored preferences and
// static fields afterwards.
class GamePlayUIHandlerTest : public test::MissionFixture {
protected:
    GamePlayUIHandlerTest() {
        // Every offer field gets its own hidden object, so a test can tell which of the four was
        // opened.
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

// One press of Next. A null `offer` means that no upgrade panel is due, and `preference` is then
// not read; otherwise the named panel must open and its preference must be stored as 1.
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
    // This static carries the mission number across scenes: NextLevel takes the mission just
    // played from it and writes the following one back, so it must be set before the press.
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

// Mission 28 wraps round to 0. Missions 3, 5, 7 and 9 each open a different offer and stay in the
// scene, while the other rows go straight to play. Mission 2 is left out because its first visit
// leads to the menu, which has a test of its own.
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
    // The lambda runs inside StartMission, so the cap is in the controller's fields before Next is
    // pressed.
    StartMission(c.played, 1, [&](GameManager& g) {
        g.nextLevelUnlockFlag = c.capped;
        g.maximunLevelNo = 2;
    });
    hud->NextLevel();
    EXPECT_EQ(GameManager::levelNoToStartForTesting, c.next);
    EXPECT_EQ(data->currentLevelSelected, c.next);
}

// With the cap at 2, mission 0 leads to 1 and 1 leads to 2, but 2 stays at 2. With the flag off
// the same maximum is ignored and 2 leads to 3.
INSTANTIATE_TEST_SUITE_P(Missions, GamePlayUIHandlerNextCapTest,
                         ::testing::Values(NextCapCase{0, true, 1}, NextCapCase{1, true, 2}, NextCapCase{2, true, 2},
                                           NextCapCase{2, false, 3}));

TEST_F(GamePlayUIHandlerTest, NextAfterTheRiflePurchaseMissionGoesToTheMenuOnlyTheFirstTime) {
    GameManager::levelNoToStartForTesting = 2;
    hud->NextLevel();
    // The stored GunPurchase value is what separates the two visits: it is written on the first
    // press and sends the second one past the menu.
    EXPECT_EQ(PlayerPrefs::GetInt("GunPurchase"), 1);
    EXPECT_EQ(GameManager::levelNoToStartForTesting, 3);
    EXPECT_EQ(SceneAfterFrame(), "MainMenu");

    // A fresh display stands in for the next scene, while the preference lives on. The mission
    // number has to go back to 2 because the first press moved it to 3.
    MakeHud();
    GameManager::levelNoToStartForTesting = 2;
    hud->NextLevel();
    EXPECT_EQ(GameManager::levelNoToStartForTesting, 3);
    EXPECT_EQ(SceneAfterFrame(), "GamePlay");
}

TEST_F(GamePlayUIHandlerTest, TheHeadShotBannerShowsForTwoSecondsOfGameTimeAndComesBackOpaque) {
    hud->HeadShot = Child(hud->gameObject(), "HeadShot", false);
    auto* image = hud->HeadShot->AddComponent<Image>();
    // A red, mostly transparent start colour makes the last check meaningful: opaque white can
    // only be there if the handler reset it.
    image->color = Color{1, 0, 0, 0.3f};
    hud->HeadShotHandler();
    EXPECT_TRUE(hud->HeadShot->activeSelf());
    // Three seconds of real time would outlast the two-second banner if it were timed by the real
    // clock; at scale 0 none of them count.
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
    // The panel is switched on so that completion would have something visible to hide; the cash
    // noted next would show a reward paid by a delayed step.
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
    // No failure flag is set here, so the completion step does run and leaves delayed calls
    // behind. Switching the object off before they fall due has to drop them, or the cash would
    // change within the three seconds.
    hud->gameObject()->SetActive(false);
    RunFor(3);
    EXPECT_EQ(Cash(), cash);
}

TEST_F(GamePlayUIHandlerTest, ANewSceneClearsTheRewardAndRevivalFlags) {
    // Both flags are static and outlive any one display, so without a reset a reward or revival
    // used in one scene would count in the next.
    GamePlayUIHandler::rewardGiven = true;
    GamePlayUIHandler::revivedOnce = true;
    MakeHud();
    Step();
    EXPECT_FALSE(GamePlayUIHandler::rewardGiven);
    EXPECT_FALSE(GamePlayUIHandler::revivedOnce);
}

// `press` is a plain function pointer, which the lambdas in the table convert to because they
// capture nothing.
struct SceneCase {
    void (*press)(GamePlayUIHandler&);
    std::string scene;
    bool weaponScreen;
};

class GamePlayUIHandlerSceneTest : public GamePlayUIHandlerTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(GamePlayUIHandlerSceneTest, RetryAndHomeButtonsLoadTheirSceneAndLeaveNoFrozenGame) {
    // Pausing first gives the buttons a frozen game to leave; without it the time scale check
    // would pass whatever they did.
    hud->PauseGame();
    GetParam().press(*hud);
    EXPECT_EQ(SceneAfterFrame(), GetParam().scene);
    EXPECT_EQ(GamePlayUIHandler::isWeaponScreenEnabled, GetParam().weaponScreen);
    if (GetParam().scene == "MainMenu") {
        EXPECT_FLOAT_EQ(Time::timeScale, 1);
    }
}

// Three of the four buttons lead to the menu, and just the weapon button also raises the flag for
// the weapon screen, so the scene name alone would not tell them apart.
INSTANTIATE_TEST_SUITE_P(Buttons, GamePlayUIHandlerSceneTest,
                         ::testing::Values(SceneCase{[](GamePlayUIHandler& h) { h.Restart(); }, "GamePlay", false},
                                           SceneCase{[](GamePlayUIHandler& h) { h.GoToMainMenu(); }, "MainMenu", false},
                                           SceneCase{[](GamePlayUIHandler& h) { h.QuitGame(); }, "MainMenu", false},
                                           SceneCase{[](GamePlayUIHandler& h) { h.LevelfailWeaponClick(); }, "MainMenu",
                                                     true}));

// Pause and the offers freeze the game; these tests look at game time and the scope's sounds.
class GamePlayUIHandlerFreezeTest : public GamePlayUIHandlerTest {
protected:
    GamePlayUIHandlerFreezeTest() {
        hud->pauseMenu = Child(hud->gameObject(), "pauseMenu", false);
        hud->rewardedVideo = Child(hud->gameObject(), "rewardedVideo", false);
        hud->rewardedDetail = Child(hud->gameObject(), "Detail")->AddComponent<Text>();
        // `clip` is declared at the end of the class but has a default initializer, so it already
        // exists when this body runs.
        sound->gamePlaySoundClip = Ref<AudioClip>(clip.get());
        for (AudioSource* source : {sound->gamePlayAudioSource.get(), sound->heartBeat.get(), sound->ambientSource.get()})
            source->clip = Ref<AudioClip>(clip.get());
        StartMission(3, 3);
    }
    // An open scope is represented by its two sounds playing, which is the state that pausing and
    // resuming have to remember.
    void OpenScope() {
        sound->heartBeat->Play();
        sound->ambientSource->Play();
    }
    // Game time that passes in `seconds` of real time.
    double GameTimeOver(double seconds) {
        const double before = Time::time;
        RunFor(seconds);
        return Time::time - before;
    }
    std::unique_ptr<AudioClip> clip = AudioClip::CreateSilent("loop", 600);
};

TEST_F(GamePlayUIHandlerFreezeTest, PauseFreezesGameTimeAndResumeRunsItAgain) {
    hud->pauseMenu->SetActive(true);
    hud->PauseGame();
    // The event counts levels from one: mission index 3 is logged as level 4.
    EXPECT_TRUE(Logged("Level_4_Paused"));
    // Two seconds of real frames must add exactly nothing to Time::time, while the later
    // one-second check allows for the length of a frame.
    EXPECT_DOUBLE_EQ(GameTimeOver(2), 0);
    EXPECT_FALSE(sound->gamePlayAudioSource->isPlaying());
    hud->ResumeGame();
    EXPECT_FALSE(hud->pauseMenu->activeSelf());
    EXPECT_NEAR(GameTimeOver(1), 1, 0.02);
    EXPECT_TRUE(sound->gamePlayAudioSource->isPlaying());
}

TEST_F(GamePlayUIHandlerFreezeTest, PausingWithTheScopeOpenBringsBackTheHeartbeatAndAmbienceInsteadOfTheMusic) {
    // The second pass repeats the steps with the scope closed, where resuming must not start
    // sounds that were silent before the pause.
    for (bool scoped : {true, false}) {
        SCOPED_TRACE(scoped);
        if (scoped) OpenScope();
        hud->PauseGame();
        EXPECT_FALSE(sound->heartBeat->isPlaying());
        EXPECT_FALSE(sound->ambientSource->isPlaying());
        hud->ResumeGame();
        EXPECT_EQ(sound->heartBeat->isPlaying(), scoped);
        EXPECT_EQ(sound->ambientSource->isPlaying(), scoped);
        // Stopping both sources here keeps the first pass from leaving the second one with an open
        // scope.
        sound->heartBeat->Stop();
        sound->ambientSource->Stop();
    }
}

TEST_F(GamePlayUIHandlerFreezeTest, TheRewardedOfferHoldsTheGameFrozenUntilAVideoIsThereToPayIt) {
    int paid = 0;
    OpenScope();
    hud->ShowRewardedVideoPanel("MORE TIME", [&] { ++paid; });
    EXPECT_TRUE(hud->rewardedVideo->activeSelf());
    EXPECT_EQ(hud->rewardedDetail->text, "MORE TIME");
    EXPECT_FALSE(sound->heartBeat->isPlaying());
    // With no video to show, the press must change nothing: the callback is not run, the panel
    // stays and game time stands still.
    hud->WatchVideo();
    EXPECT_EQ(paid, 0) << "no video loaded";
    EXPECT_TRUE(hud->rewardedVideo->activeSelf());
    EXPECT_DOUBLE_EQ(GameTimeOver(1), 0);

    // Just the answer about availability is replaced; presenting the video is left to AdsPlugin's
    // own code, through which the reward arrives before WatchVideo returns.
    struct LoadedAds : AdsPlugin {
        bool IsRewardedLoaded(const std::string&) const override { return true; }
    };
    GameObject::Create("Ads")->AddComponent<LoadedAds>();
    hud->WatchVideo();
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(hud->rewardedVideo->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(sound->heartBeat->isPlaying());
    // A video is still available at this point, so the count stays at 1 because the offer has been
    // used up, not for want of a video.
    hud->WatchVideo();
    EXPECT_EQ(paid, 1) << "an offer pays once";
}

TEST_F(GamePlayUIHandlerFreezeTest, ClosingTheOfferLosesTheMissionAndRunsTheGameOn) {
    hud->ShowRewardedVideoPanel("HEALTH", [] {});
    hud->CloseRewardedVideoPanel();
    // The loss is recorded in two places, the display's failure flag and the controller's
    // completed flag; the revival test below expects both to be taken back.
    EXPECT_TRUE(hud->isLevelfail);
    EXPECT_TRUE(game->isCompleted);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
}

// The revival paid by a watched video, by mission: what comes back besides the display.
struct RevivalCase {
    int mission;
    bool healthRestored;
    float timerSeconds;  // 0: the countdown is left alone
    bool sceneRestored;
    int enemiesLeft;     // -1: the count is left alone
};

class GamePlayUIHandlerRevivalTest : public GamePlayUIHandlerTest, public ::testing::WithParamInterface<RevivalCase> {};

TEST_P(GamePlayUIHandlerRevivalTest, AWatchedRevivalVideoTakesTheFailureBackAndRestoresWhatTheMissionNeeds) {
    const RevivalCase c = GetParam();
    // Earning the reward and closing the video are both reported inside the call, in that order.
    // The whole revival is therefore finished when ShowfailrewardedVideo returns, and the checks
    // need no frame in between.
    struct WatchedAds : AdsPlugin {
        bool IsRewardedLoaded(const std::string&) const override { return true; }
        void PresentRewarded(const std::string&) override {
            OnRewardEarned();
            OnRewardedClosed();
        }
    };
    GameObject::Create("Ads")->AddComponent<WatchedAds>();
    // The revival reaches the countdown through the objective handler's `timer`, so that object is
    // needed even though no objective is shown.
    auto* objective = GameObject::Create("Objective")->AddComponent<GamePlayObjectiveHandler>();
    objective->timer = GameObject::Create("Timer");
    auto* timer = objective->timer->AddComponent<TimerHandler>();
    auto* health = GameObject::Create("Player")->AddComponent<PlayerHealthManager>();
    hud->enemypointer = Child(hud->gameObject(), "Pointer", false);
    MissionRevival* revival = nullptr;
    // The mission's object is at hand inside this callback, so the revival component is attached
    // there and its pointer kept for the checks. Enemydummy starts hidden and Guard1 visible: a
    // restored scene swaps the two, any other leaves them as they are.
    StartMission(c.mission, 3, [&](GameManager& g) {
        revival = g.allLevelsData[c.mission]->AddComponent<MissionRevival>();
        revival->Enemydummy = Child(g.allLevelsData[c.mission].get(), "Enemydummy", false);
        revival->Guard1 = Child(g.allLevelsData[c.mission].get(), "Guard1", true);
    });
    data->currentLevelSelected = c.mission;

    // Ten hits of 10 use up the health and lose the mission. In rows that do not restore it,
    // m_Health must still be at or below zero after the revival.
    for (int hit = 0; hit < 10; ++hit) health->TakeDamage(10);
    ASSERT_TRUE(hud->isLevelfail);
    // The failure panel appears after a delay, so the test waits for it before asking for the
    // video, as a player would have to.
    RunFor(1.5);
    ASSERT_TRUE(hud->levelFail->activeSelf());
    hud->ShowfailrewardedVideo();

    EXPECT_TRUE(GamePlayUIHandler::revivedOnce);
    EXPECT_FALSE(hud->levelFail->activeSelf());
    EXPECT_FALSE(hud->isLevelfail);
    EXPECT_FALSE(game->isCompleted) << "the rifle answers again";
    EXPECT_TRUE(hud->gpPanel->activeSelf());
    EXPECT_TRUE(hud->enemypointer->activeSelf());
    EXPECT_EQ(health->m_Health > 0, c.healthRestored);
    EXPECT_EQ(timer->counting(), c.timerSeconds > 0);
    if (c.timerSeconds > 0) {
        EXPECT_FLOAT_EQ(timer->totalTime, c.timerSeconds);
    }
    // One flag drives both checks: in missions 5 and 6 the dummy is on and the guard off, and in
    // the other rows it is the reverse.
    EXPECT_EQ(revival->Enemydummy->activeSelf(), c.sceneRestored);
    EXPECT_EQ(revival->Guard1->activeSelf(), !c.sceneRestored);
    if (c.enemiesLeft >= 0) {
        EXPECT_EQ(game->currentRemaingEnemies, c.enemiesLeft);
    }
    // A step still pending from the failure could hide the play panel again after the revival; two
    // more seconds give it time to show itself.
    RunFor(2);
    EXPECT_TRUE(hud->gpPanel->activeSelf()) << "the failure's pending steps do not come back";
}

// Missions 4 and 9 bring health back, and 9 also restarts its countdown at 30 seconds. Missions 5
// and 6 restore the scene, and 6 also sets the enemies left to 3. Mission 3 is the plain case,
// where the display returns and nothing else in the row changes.
INSTANTIATE_TEST_SUITE_P(Missions, GamePlayUIHandlerRevivalTest,
                         ::testing::Values(RevivalCase{4, true, 0, false, -1}, RevivalCase{9, true, 30, false, -1},
                                           RevivalCase{5, false, 0, true, -1}, RevivalCase{6, false, 0, true, 3},
                                           RevivalCase{3, false, 0, false, -1}));

}  // namespace
}  // namespace deadeye
