// Touch input: zoom labels and scope views, the fire gate in real time, round icons and the
// reload sequence, mode rules for the trigger.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "menus/BackgroundSound.h"
#include "mission/GamePlayUIHandler.h"
#include "platform/physics/CharacterController.h"
#include "weapon/BulletScript.h"
#include "weapon/WeaponRig.h"

namespace deadeye {
namespace {

// Each test starts from a running mission with a full rig: SetUp calls StartMission before
// BuildRig, and both come from the WeaponRig base together with Tap, Step and RunFor. Tests drive
// the input through the slider or a tap and then read the results off the rifle, the label, the
// overlay and the crosshair. RunFor counts real seconds, so Time::timeScale decides how much game
// time passes in it. The two icon helpers read the round icons, which the reload test follows from
// five down to none and back.
class FPSInputControllerTest : public test::WeaponRig {
protected:
    void SetUp() override {
        StartMission();
        BuildRig();
    }
    bool IconShown(int i) const { return icons[i]->activeSelf(); }
    int IconsShown() const {
        int shown = 0;
        for (GameObject* icon : icons) shown += icon->activeSelf() ? 1 : 0;
        return shown;
    }
};

// The upper end of a zoom step belongs to that step: 15 still reads 1X while 15.01 reads 2X, and
// 25 reads 2X while 25.5 reads 3X.
TEST_F(FPSInputControllerTest, SliderValuesPickTheZoomLabel) {
    struct Case {
        float value;
        const char* label;
    };
    // 60 lies above every row: the label keeps the text of the step before it.
    const Case cases[] = {{15.f, "1X"}, {15.01f, "2X"}, {25.f, "2X"}, {25.5f, "3X"}, {50.f, "3X"}, {0.f, "0X"}, {10.f, "1X"}};
    for (const Case& c : cases) {
        slider->set_value(c.value);
        EXPECT_EQ(label->text, c.label) << "slider " << c.value;
    }
    // The maximum goes up first so that 60 is within the slider's range. The table ended on 1X, so
    // setting 30 puts a known 3X in the label before the step to 60 has to leave it alone.
    slider->set_maxValue(80.f);
    slider->set_value(30.f);
    slider->set_value(60.f);
    EXPECT_EQ(label->text, "3X");
}

// The overlay and the crosshair are exclusive here: one is shown while the other is hidden. Fog
// goes off with the scope up and comes back at slider 0.
TEST_F(FPSInputControllerTest, RaisingTheScopeSwapsTheViewsAndZoomsTheRifle) {
    slider->set_value(20.f);
    EXPECT_TRUE(rifle->Zooming);
    EXPECT_FLOAT_EQ(rifle->zoomValue, 20.f);
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    EXPECT_FALSE(crosshair->gameObject()->activeSelf());
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_TRUE(FPSInputController::isScopeEnable);

    slider->set_value(0.f);
    EXPECT_FALSE(rifle->Zooming);
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    EXPECT_TRUE(crosshair->gameObject()->activeSelf());
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_FALSE(FPSInputController::isScopeEnable);
}

// The slider is first set to 20, giving 2X and a zoom value of 20. Later values must change
// neither, although the slider itself moves.
TEST_F(FPSInputControllerTest, SliderIsIgnoredWhileReloadingOrWithTheMagazineSpent) {
    slider->set_value(20.f);
    for (bool reloading : {true, false}) {
        input->isReloading = reloading;
        // The two flags are set opposite to each other, so each pass shows that one of them alone
        // is enough to block the slider.
        input->isFiringBullet = !reloading;
        slider->set_value(reloading ? 40.f : 5.f);
        EXPECT_EQ(label->text, "2X");
        EXPECT_FLOAT_EQ(rifle->zoomValue, 20.f);
    }
}

// The first tap takes the magazine from 5 to 4 and closes the gate. The time scale drops only
// afterwards, so the wait runs in slowed time.
TEST_F(FPSInputControllerTest, FireGateHoldsInRealTimeWhateverTheTimeScale) {
    Tap();
    ASSERT_EQ(rifle->AmmoIn, 4);
    EXPECT_FALSE(input->_isReadyToFire);
    Time::timeScale = 0.2f;
    Tap();
    EXPECT_EQ(rifle->AmmoIn, 4) << "a release during the gate fires nothing";
    // At a time scale of 0.2 these 0.3 real seconds are only 0.06 seconds of game time, which
    // tells a real-time gate from one that counts game time.
    RunFor(0.3);
    EXPECT_TRUE(input->_isReadyToFire) << "the gate lasts FireRate seconds of real time";
    Tap();
    EXPECT_EQ(rifle->AmmoIn, 3);
}

// A release does two things, and only the shot depends on the gate. The ammo count of 4 after two
// taps shows that the second fired nothing, while the music still started.
TEST_F(FPSInputControllerTest, ReleaseDuringTheGateStillSwitchesTheDramaticMusic) {
    GameObject* music = GameObject::Create("Music");
    music->AddComponent<AudioSource>()->playOnAwake = false;
    auto* background = music->AddComponent<BackgroundSound>();
    auto dramatic = AudioClip::CreateSilent("dramatic", 30.f);
    background->DaramticMusic = Ref<AudioClip>(dramatic.get());
    Step();
    Tap();
    // The first tap has already started the music. Stopping it here means that a playing source at
    // the end can only come from the second tap.
    music->GetComponent<AudioSource>()->Stop();
    Tap();  // inside the gate
    EXPECT_EQ(rifle->AmmoIn, 4);
    EXPECT_TRUE(music->GetComponent<AudioSource>()->isPlaying());
}

// No time passes between the three taps, so a gate like that of mode 0 would have refused the
// second and third. All three fire: 5 - 3 = 2.
TEST_F(FPSInputControllerTest, OutsideModeZeroEveryReleaseFires) {
    UseMode(2);
    Step();
    Tap();
    Tap();
    Tap();
    EXPECT_EQ(rifle->AmmoIn, 2);
    EXPECT_FALSE(slider->gameObject()->activeSelf()) << "the zoom slider is hidden outside mode 0";
}

// One row of the fire-hold table: two conditions and the expected result. Only the row with the
// display shown and no kill shot in flight fires.
struct FireHoldCase {
    const char* name;
    bool killShotInFlight;  // the last enemy was shot and its bullet still flies
    bool displayShown;      // the in-play display with the fire button
    bool fires;
};

class FPSInputControllerFireHoldTest : public FPSInputControllerTest,
                                       public ::testing::WithParamInterface<FireHoldCase> {};

// The tap under test is judged by differences in bullets and fire sounds, so whatever the setup
// left behind does not count. The target has to be the last enemy, because an ordinary hit adds no
// bullet to the scene.
TEST_P(FPSInputControllerFireHoldTest, ATapFiresOnlyWithTheDisplayUpAndNoKillShotPlayingOut) {
    const FireHoldCase c = GetParam();
    auto* hud = GameObject::Create("Canvas")->AddComponent<GamePlayUIHandler>();
    hud->gpPanel = GameObject::Create("gpPanel", hud->transform());
    GameObject* killShotBullet = MakeBulletTemplate();
    killShotBullet->AddComponent<BulletScript>();
    // The template needs its BulletScript before the rifle gets it, since KillShotInProgress is
    // asked of that script once the bullet flies.
    rifle->Bullets = Ref<GameObject>(killShotBullet);
    EnemyHealthManager* target = MakeCharacter("LastEnemy", CivilianType::ENEMEY);
    game->currentRemaingEnemies = 1;
    Step();
    AimAtBody(target);
    if (c.killShotInFlight) {
        Tap();
        ASSERT_TRUE(BulletScript::KillShotInProgress());
        RunFor(0.5);  // past the fire gate, the bullet still in the air
    }
    // Set after the first tap, which needs the display up to fire. The row with the display back
    // shows that the flying bullet alone still holds fire.
    hud->gpPanel->SetActive(c.displayShown);
    // Both counts are taken after the optional kill shot, so its bullet and its report are not
    // credited to the next tap.
    const int bullets = BulletsInScene();
    const int reports = VoicesOf(rifleAudio, fireClip.get());
    Tap();
    EXPECT_EQ(BulletsInScene() - bullets, c.fires ? 1 : 0);
    EXPECT_EQ(VoicesOf(rifleAudio, fireClip.get()) - reports, c.fires ? 1 : 0) << "a refused tap makes no report";
}

INSTANTIATE_TEST_SUITE_P(Holds, FPSInputControllerFireHoldTest,
                         ::testing::Values(FireHoldCase{"free", false, true, true},
                                           FireHoldCase{"display hidden", false, false, false},
                                           FireHoldCase{"kill shot in flight", true, false, false},
                                           FireHoldCase{"kill shot in flight, display back", true, true, false}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "display hidden" becomes "display_hidden". Rows must stay
                             // distinct after the replacement. The cast to unsigned char matters
                             // because std::isalnum is undefined for negative values.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// The two conditions are withheld one at a time: gameStarted is restored before the touch rig is
// switched off, so each refusal has a single cause.
TEST_F(FPSInputControllerTest, InputWaitsForPlayAndTheTouchRig) {
    game->gameStarted = false;
    Tap();
    EXPECT_EQ(rifle->AmmoIn, 5);
    game->gameStarted = true;
    touchRig->SetActive(false);
    Tap();
    EXPECT_EQ(rifle->AmmoIn, 5);
    touchRig->SetActive(true);
    Tap();
    EXPECT_EQ(rifle->AmmoIn, 4);
}

TEST_F(FPSInputControllerTest, LastRoundHidesTheIconsUntilTheReloadHasRun) {
    EXPECT_EQ(IconsShown(), 5);
    // The 0.35 second wait outlasts the fire gate; without it the later taps would be refused.
    // Four shots leave one round, shown by icon 0.
    for (int shot = 0; shot < 4; ++shot) {
        Tap();
        RunFor(0.35);
    }
    EXPECT_EQ(IconsShown(), 1);
    EXPECT_TRUE(IconShown(0));
    // The scope is raised before the last shot so that its lowering during the reload, and its
    // return afterwards, can be seen.
    slider->set_value(20.f);

    Tap();  // the last round
    EXPECT_TRUE(input->isFiringBullet);
    EXPECT_EQ(IconsShown(), 0);
    // The animator rifle asks for the reload on the next frame; the magazine refills at once
    // and the scope comes down while the reload runs.
    Step();
    EXPECT_TRUE(input->isReloading);
    EXPECT_EQ(rifle->AmmoIn, 5);
    EXPECT_TRUE(animator->GetBool("Reload"));
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    EXPECT_EQ(IconsShown(), 0);

    // The reload wait counts game time: a pause holds it.
    Time::timeScale = 0.f;
    // Three real seconds would outlast the wait, but at time scale 0 none of them count. The wait
    // then ends between 2.1 and 2.3 seconds of game time.
    RunFor(3.0);
    EXPECT_TRUE(input->isReloading);
    Time::timeScale = 1.f;
    RunFor(2.1);
    EXPECT_TRUE(input->isReloading);
    EXPECT_EQ(IconsShown(), 0);
    RunFor(0.2);
    EXPECT_FALSE(input->isReloading);
    EXPECT_FALSE(input->isFiringBullet);
    // The icons follow on the next frame after the reload ends, although the magazine has read 5
    // since the reload began.
    Step();
    EXPECT_EQ(IconsShown(), 5);
    // The slider still stands at 20: the scope comes back.
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    EXPECT_TRUE(rifle->Zooming);
}

TEST_F(FPSInputControllerTest, ReloadNoticeRepeatsAreIgnoredAndACompletedMissionOnlyWidensTheZoom) {
    input->BulletAnimationCompleted();
    ASSERT_TRUE(input->isReloading);
    // Clearing the trigger makes a second reload visible: if the repeated notice started one, the
    // trigger would be set again.
    animator->ResetTrigger("Reload");
    input->BulletAnimationCompleted();
    EXPECT_FALSE(animator->GetBool("Reload")) << "a second notice starts no second reload";

    // Long enough for the first reload to finish, so isReloading can be true afterwards only if
    // the notice in the completed mission started another.
    RunFor(2.5);
    game->isCompleted = true;
    input->BulletAnimationCompleted();
    EXPECT_FALSE(input->isReloading);
    EXPECT_FLOAT_EQ(rifle->zoomValue, 15.f);
}

TEST_F(FPSInputControllerTest, UnscopedZoomAfterReloadUsesTheRestOfTheSliderRange) {
    // The slider at 0 leaves its whole range of 50, so the zoom value is 50 - 0 = 50. With the
    // scope up, the value is the slider's own, as 20 gives 20.
    slider->set_value(0.f);
    input->UpdateZoom();
    EXPECT_FLOAT_EQ(rifle->zoomValue, 50.f);
    EXPECT_FALSE(rifle->Zooming);
}

// Unlike moving the slider to 0, this does not bring the crosshair back: both views end up hidden.
TEST_F(FPSInputControllerTest, HideAimLowersEveryView) {
    slider->set_value(30.f);
    input->HideAim();
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    EXPECT_FALSE(crosshair->gameObject()->activeSelf());
    EXPECT_FALSE(FPSInputController::isScopeEnable);
    EXPECT_TRUE(rifle->Zooming) << "the rifle's zoom is left as it was";
}

// The condition is the reverse of the one for a tap: the call is refused until isReloading is set,
// and then takes one round.
TEST_F(FPSInputControllerTest, ShootBulletFiresOnlyWhileReloading) {
    input->ShootBullet();
    EXPECT_EQ(rifle->AmmoIn, 5);
    input->isReloading = true;
    input->ShootBullet();
    EXPECT_EQ(rifle->AmmoIn, 4);
}

// The selected rifle index picks the scope object, so with rifle 1 only scopes[1] reacts. Each
// press moves the slider between 20 and 0, and the rifle's zoom follows it.
TEST_F(FPSInputControllerTest, ModeOneZoomButtonTogglesTheRifleScopeAndTheSlider) {
    UseMode(1);
    data->SetSelectedRifel(1);
    GameObject* zoomButton = GameObject::Create("ZoomBtn");
    zoomButton->SetActive(false);
    std::vector<GameObject*> scopes;
    for (int i = 0; i < 2; ++i) {
        scopes.push_back(GameObject::Create("Scope" + std::to_string(i)));
        scopes.back()->SetActive(false);
    }
    // The rig started in mode 0: give it the mode-one objects and run its start again.
    input->ZoomBtn = Ref<GameObject>(zoomButton);
    for (GameObject* scope : scopes) input->RifleScope.emplace_back(scope);
    player->AddComponent<CharacterController>();
    // The button, the scopes and the CharacterController must be in place before this call, which
    // shows the button and leaves the controller's height at 3.
    input->Start();
    EXPECT_TRUE(zoomButton->activeSelf());
    EXPECT_FLOAT_EQ(player->GetComponent<CharacterController>()->height(), 3.f);

    input->RifleZoom();
    EXPECT_TRUE(scopes[1]->activeSelf());
    EXPECT_FALSE(scopes[0]->activeSelf());
    EXPECT_FLOAT_EQ(slider->value(), 20.f);
    EXPECT_TRUE(rifle->Zooming);
    input->RifleZoom();
    EXPECT_FALSE(scopes[1]->activeSelf());
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
    EXPECT_FALSE(rifle->Zooming);
}

// The label reads 0X as well, so lowering the scope this way has the same visible result as
// dragging the slider to 0.
TEST_F(FPSInputControllerTest, DoNotZoomLowersTheScope) {
    slider->set_value(30.f);
    input->DoNotZoom();
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
    EXPECT_FALSE(rifle->Zooming);
    EXPECT_EQ(label->text, "0X");
}

TEST_F(FPSInputControllerTest, TweenHooksStartAndStopTheInputSound) {
    auto* sound = player->AddComponent<AudioSource>();
    // Play on awake is off, so the sound can only be running because StartTweenHook started it.
    sound->playOnAwake = false;
    auto clip = AudioClip::CreateSilent("hum", 5.f);
    sound->clip = Ref<AudioClip>(clip.get());
    input->aud = Ref<AudioSource>(sound);
    input->StartTweenHook();
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(Logged("Start"));
    input->OnC();
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_TRUE(Logged("Stop"));
}

}  // namespace
}  // namespace deadeye
