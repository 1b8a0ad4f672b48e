// The rifle's shot: the empty magazine, bolt and reload timing, the outcomes by struck tag,
// the last-enemy rules (head shots only, health above 100, the bomb-vest mission), dead
// characters, friendly explosives; the zoom and its sensitivity; the tutorial target lock.
#include <gtest/gtest.h>

#include "menus/SoundManager.h"
#include "mission/GamePlayTipHandler.h"
#include "mission/GamePlayUIHandler.h"
#include "mission/LevelOneTutorial.h"
#include "platform/ui/RectTransform.h"
#include "weapon/BarrelExplosionScript.h"
#include "weapon/PlayerHealthManager.h"
#include "weapon/WeaponRig.h"

namespace deadeye {
namespace {

// The shot is tested by calling the rifle directly, without the input's fire gate, so several
// shots may follow each other at once. Build replaces SetUp because the mission number and the
// enemies left must be chosen per test before the rig exists. The bulletsFired counter listens to
// OnBulletFired, which separates shots that raise the event from those that end early. Rounds,
// bullets in the scene, health and the view's kick tell the outcomes apart.
class GunTest : public test::WeaponRig {
protected:
    // With the default of five enemies left, the last-enemy rules stay out of the way; tests of
    // those rules pass 1.
    void Build(int mission = kMission, int enemiesLeft = 5) {
        StartMission(mission, enemiesLeft);
        BuildRig();
        // The listener captures this fixture, so it counts into the member below for the test that
        // called Build.
        rifle->OnBulletFired.AddListener([this] { ++bulletsFired; });
    }
    // Fires once straight at a point, with the physics seeing the latest poses.
    void ShootAt(const Vector3& point) {
        AimAt(point);
        rifle->Shoot();
    }
    int bulletsFired = 0;
};

// The aim is on a living enemy, so the unchanged health of 100 proves that no hit was worked out.
// The ammo count also stays at 0 rather than going below it.
TEST_F(GunTest, AShotWithAnEmptyMagazineDoesNothingAtAll) {
    Build();
    EnemyHealthManager* enemy = MakeCharacter("Soldier", CivilianType::ENEMEY);
    rifle->AmmoIn = 0;
    AimAtBody(enemy);
    rifle->Shoot();
    EXPECT_EQ(VoicesOf(rifleAudio, fireClip.get()), 0);
    EXPECT_FALSE(animator->GetBool("Shoot"));
    EXPECT_EQ(bulletsFired, 0);
    EXPECT_EQ(enemy->m_Health, 100);
    EXPECT_EQ(rifle->AmmoIn, 0);
}

// This is the baseline for the other outcomes: one fire sound, a kick of 10, one round gone (5 to
// 4), one event and the tutorial preference set to 1.
TEST_F(GunTest, AnOrdinaryHitKillsKicksAndTakesARound) {
    Build();
    EnemyHealthManager* enemy = MakeCharacter("Soldier", CivilianType::ENEMEY);
    Step();
    ShootAt(enemy->transform()->position());
    EXPECT_TRUE(animator->GetBool("Shoot"));
    EXPECT_EQ(VoicesOf(rifleAudio, fireClip.get()), 1);
    EXPECT_LE(enemy->m_Health, 0);
    EXPECT_FLOAT_EQ(view->stunY, 10.f);
    EXPECT_EQ(rifle->AmmoIn, 4);
    EXPECT_EQ(bulletsFired, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("isTutorial"), 1);
}

TEST_F(GunTest, TheBoltSoundFollowsHalfASecondOfRealTimeLater) {
    Build();
    // With game time stopped, only a wait in real time can end. No bolt sound at 0.45 seconds and
    // one at 0.55 places it around half a second.
    Time::timeScale = 0.f;
    rifle->Shoot();  // a miss still takes a round
    EXPECT_EQ(rifle->AmmoIn, 4);
    RunFor(0.45);
    EXPECT_EQ(VoicesOf(rifleAudio, boltClip.get()), 0);
    RunFor(0.1);
    EXPECT_EQ(VoicesOf(rifleAudio, boltClip.get()), 1);
}

// The rig's own rifle is driven by an animator and asks for its reload on the next frame. A plain
// Gun is built here to show the timed path instead.
TEST_F(GunTest, ABaseRifleStartsTheReloadHalfASecondOfGameTimeAfterItsLastRound) {
    Build();
    GameObject* object = GameObject::Create("BaseRifle", player->transform());
    object->SetActive(false);
    auto* base = object->AddComponent<Gun>();
    // Set while the object is inactive, so the rifle starts with a single round and its first shot
    // is also its last.
    base->ClipSize = 1;
    base->Bullets = rifle->Bullets;
    base->NormalCamera = Ref<Camera>(camera);
    base->inputController = Ref<FPSInputController>(input);
    object->SetActive(true);
    Step();
    base->Shoot();
    EXPECT_EQ(base->AmmoIn, 0);
    Time::timeScale = 0.f;
    // This paused second must not count towards the wait. After it, 0.45 seconds of game time are
    // too few and 0.55 are enough.
    RunFor(1.0);
    EXPECT_FALSE(input->isReloading) << "the zoom-out wait counts game time";
    Time::timeScale = 1.f;
    RunFor(0.45);
    EXPECT_FALSE(input->isReloading);
    RunFor(0.1);
    EXPECT_TRUE(input->isReloading);
}

// The refused body shot still raises OnBulletFired but costs neither health nor a round. Both
// shots leave the magazine at 5, so the bullet count is what tells them apart.
TEST_F(GunTest, HeadShotOnlyMissionRefusesABodyShotOnTheLastEnemy) {
    Build(kMission, 1);
    game->canTakeAllHeadShots = true;
    GameObject* tips = GameObject::Create("Tips");
    auto* tipHandler = tips->AddComponent<GamePlayTipHandler>();
    tipHandler->topText = Ref<Text>(GameObject::Create("Top", tips->transform())->AddComponent<Text>());
    tipHandler->littleDetail = Ref<Text>(GameObject::Create("Little", tips->transform())->AddComponent<Text>());
    EnemyHealthManager* enemy = MakeCharacter("Target", CivilianType::ENEMEY);
    Step();

    AimAtBody(enemy);
    rifle->Shoot();
    EXPECT_EQ(enemy->m_Health, 100) << "no damage";
    EXPECT_EQ(rifle->AmmoIn, 5) << "no round taken";
    EXPECT_EQ(bulletsFired, 1);
    // The one bullet counted here is the template that the rifle copies from; a flying bullet
    // makes it two.
    EXPECT_EQ(BulletsInScene(), 1) << "no bullet camera";
    EXPECT_EQ(tipHandler->topText->text, "ATTENTION");
    EXPECT_EQ(tipHandler->littleDetail->text, "TAKE A HEADSHOT");

    AimAtHead(enemy);
    rifle->Shoot();
    EXPECT_EQ(BulletsInScene(), 2) << "the head shot flies the bullet-camera bullet";
    EXPECT_EQ(enemy->m_Health, 100) << "the bullet deals the damage on arrival";
    EXPECT_EQ(rifle->AmmoIn, 5);
    EXPECT_EQ(bulletsFired, 2);
}

// An ordinary hit deals 100 damage. Health of 100 or 1 would be used up by it, so the bullet
// camera takes over; 150 would survive with 50, so the hit lands at once and takes a round.
TEST_F(GunTest, TheLastEnemyRulesApplyOnlyToAHostileWithAtMostOneHitOfHealth) {
    struct Case {
        CivilianType kind;
        int health;
        bool bulletCamera;
    };
    const Case cases[] = {
        {CivilianType::ENEMEY, 100, true},
        {CivilianType::ENEMEY, 1, true},
        {CivilianType::ENEMEY, 150, false},  // an ordinary 100-damage hit
    };
    Build(kMission, 1);
    float z = 20.f;
    for (const Case& c : cases) {
        EnemyHealthManager* enemy = MakeCharacter("Target", c.kind, z, c.health);
        z += 5.f;
        Step();
        // Counted per row, because a bullet from an earlier row may still be in the scene.
        const int before = BulletsInScene();
        const int ammo = rifle->AmmoIn;
        AimAtBody(enemy);
        rifle->Shoot();
        EXPECT_EQ(BulletsInScene() - before, c.bulletCamera ? 1 : 0) << "health " << c.health;
        EXPECT_EQ(rifle->AmmoIn, c.bulletCamera ? ammo : ammo - 1) << "health " << c.health;
        // Only the ordinary hit can be checked for damage here, since a camera bullet deals its
        // damage on arrival.
        if (!c.bulletCamera) {
            EXPECT_EQ(enemy->m_Health, c.health - 100);
        }
        // The next target stands 5 units farther along the same line, so this one must be gone
        // before the next shot or it would be hit instead.
        Object::Destroy(enemy->gameObject());
        RunFor(0.6);
    }
}

// The Friend tag on the barrel decides the outcome. The shot ends with the blast: the round is
// kept and OnBulletFired is not raised, unlike a hit on an explosive without the tag.
TEST_F(GunTest, ShootingAFriendlyExplosiveHurtsThePlayerAndTakesNoRound) {
    Build();
    GameObject* healthObject = GameObject::Create("PlayerHealth");
    auto* health = healthObject->AddComponent<PlayerHealthManager>();
    GameObject* barrel = GameObject::Create("FriendlyBarrel");
    barrel->set_tag("Friend");
    barrel->transform()->set_position({0.f, 0.f, 15.f});
    barrel->AddComponent<BoxCollider>();
    barrel->AddComponent<BarrelExplosionScript>();
    Step();
    ASSERT_FLOAT_EQ(health->m_Health, 100.f);
    ShootAt(barrel->transform()->position());
    EXPECT_LE(health->m_Health, 0.f) << "the blast kills a player of full health";
    EXPECT_EQ(rifle->AmmoIn, 5);
    EXPECT_EQ(bulletsFired, 0);
}

// Mission 6 is the vest mission, and five enemies are left, so the mark on the vest does not
// depend on the last-enemy rules. The hit otherwise counts as an ordinary one, with its kick and
// its round.
TEST_F(GunTest, AnExplosiveObjectGoesOffWithAKickAndInTheVestMissionMarksTheVest) {
    Build(6);
    GameObject* barrel = GameObject::Create("Barrel");
    barrel->transform()->set_position({0.f, 0.f, 15.f});
    barrel->AddComponent<BoxCollider>();
    barrel->AddComponent<BarrelExplosionScript>();
    Step();
    ShootAt(barrel->transform()->position());
    EXPECT_TRUE(GameManager::IsJacketExplode);
    EXPECT_FLOAT_EQ(view->stunY, 10.f);
    EXPECT_EQ(rifle->AmmoIn, 4);
}

TEST_F(GunTest, VestMissionLastEnemyHitOnTheVestSetsItOff) {
    Build(6, 1);
    EnemyHealthManager* wearer = MakeCharacter("Wearer", CivilianType::ENEMEY);
    // The explosive script on the Body child turns that collider into the vest, so a body shot
    // strikes it and not the wearer.
    wearer->transform()->Find("Body")->gameObject()->AddComponent<BarrelExplosionScript>();
    Step();
    AimAtBody(wearer);
    rifle->Shoot();
    EXPECT_TRUE(GameManager::IsJacketExplode);
    EXPECT_EQ(rifle->AmmoIn, 5);
    // Only the template is in the scene: setting off the vest replaces the bullet camera, and no
    // round is taken.
    EXPECT_EQ(BulletsInScene(), 1);
}

// The wearer has no explosive part here and is hit in the head. The kill, the hidden panel and
// isLevelfail come at once; only the word to the mission controller waits.
TEST_F(GunTest, VestMissionHitOnTheWearerFailsTheMissionTwoRealSecondsLater) {
    Build(6, 1);
    GameObject* uiObject = GameObject::Create("GamePlayUI");
    auto* ui = uiObject->AddComponent<GamePlayUIHandler>();
    GameObject* panel = GameObject::Create("gpPanel", uiObject->transform());
    ui->gpPanel = Ref<GameObject>(panel);
    EnemyHealthManager* wearer = MakeCharacter("Wearer", CivilianType::ENEMEY);
    Step();
    AimAtHead(wearer);
    rifle->Shoot();
    EXPECT_TRUE(ui->isLevelfail);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_LE(wearer->m_Health, 0);
    EXPECT_FALSE(GameManager::IsJacketExplode);
    EXPECT_EQ(rifle->AmmoIn, 5);
    Time::timeScale = 0.f;  // the wait counts real time
    // With game time stopped, 1.9 seconds are too short and 2.1 are enough, so the delay of two
    // seconds runs in real time.
    RunFor(1.9);
    EXPECT_FALSE(game->isCompleted);
    RunFor(0.2);
    EXPECT_TRUE(game->isCompleted) << "the mission controller was told of the failure";
}

// The colliders of these characters sit on child objects, while the health sits on the parent. The
// table shows for which kinds a hit on such a child is passed up to the parent.
TEST_F(GunTest, ACivilianIsHurtThroughEveryColliderAVehicleAndTheDeadOnlyThroughTheirOwn) {
    struct Case {
        const char* name;
        CivilianType kind;
        int health;      // before the shot
        bool hurt;       // a hit on a child collider (a limb) reaches the character's health
    };
    const Case cases[] = {
        {"Civilian", CivilianType::LOCAL, 100, true},
        {"Car", CivilianType::CAR, 100, false},
        {"DeadSoldier", CivilianType::ENEMEY, 0, false},
    };
    Build();
    float x = -6.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyHealthManager* character = MakeCharacter(c.name, c.kind);
        // The characters stand side by side at x = -6, 0 and 6, so the ones already shot do not
        // block the line to the next.
        character->transform()->set_position({x, 0.f, 20.f});
        // Set after creation so that the dead soldier starts at 0; the shot must leave him at
        // exactly 0, not below.
        character->m_Health = c.health;
        x += 6.f;
        Step();
        const int ammo = rifle->AmmoIn;
        AimAtBody(character);
        rifle->Shoot();
        if (c.hurt) {
            EXPECT_LE(character->m_Health, 0);
        } else {
            EXPECT_EQ(character->m_Health, c.health);
        }
        EXPECT_EQ(rifle->AmmoIn, ammo - 1) << "the hit takes its round";
    }
    // A character whose collider carries its health is hurt through it.
    GameObject* bare = GameObject::Create("Bystander");
    bare->set_tag("Enemy");
    bare->transform()->set_position({12.f, 0.f, 20.f});
    bare->AddComponent<BoxCollider>();
    auto* bystander = bare->AddComponent<EnemyHealthManager>();
    // CAR is the kind that was not hurt through a child collider above. With the collider and the
    // health on one object, the same kind is hurt. This is the fourth shot from a magazine of
    // five, so a round is still there.
    bystander->civilianType = CivilianType::CAR;
    bystander->m_Health = 100;
    Step();
    ShootAt(bare->transform()->position());
    EXPECT_LE(bystander->m_Health, 0);
}

// A Head tag alone does not make a character. Without a health component to find, the shot still
// gives its kick, takes its round and raises the event once.
TEST_F(GunTest, ATaggedColliderWithoutHealthLandsLikeScenery) {
    Build();
    GameObject* dummy = GameObject::Create("Dummy");
    dummy->set_tag("Head");
    dummy->transform()->set_position({0.f, 0.f, 12.f});
    dummy->AddComponent<BoxCollider>();
    Step();
    ShootAt(dummy->transform()->position());
    EXPECT_FLOAT_EQ(view->stunY, 10.f);
    EXPECT_EQ(rifle->AmmoIn, 4);
    EXPECT_EQ(bulletsFired, 1);
}

// The enemy is both marked with amITarget and held by the view. A hit on it must empty the view's
// reference, so that auto aim does not keep following it.
TEST_F(GunTest, TheAutoAimTargetIsClearedWhenItIsHit) {
    Build();
    EnemyHealthManager* enemy = MakeCharacter("Soldier", CivilianType::ENEMEY);
    enemy->amITarget = true;
    view->TargetToAutoAim = Ref<GameObject>(enemy->gameObject());
    Step();
    AimAtHead(enemy);
    rifle->Shoot();
    EXPECT_FALSE(view->TargetToAutoAim);
}

// The target field of view is 60 - 50 = 10. It is approached step by step, hence the three seconds
// and the tolerance.
TEST_F(GunTest, ScopedViewNarrowsToSixtyMinusTheSliderAndSlowsTheAim) {
    Build();
    slider->set_value(50.f);
    RunFor(3.0);
    EXPECT_NEAR(camera->fieldOfView, 10.f, 0.05f);
    EXPECT_FLOAT_EQ(rifle->MouseSensitiveZoom, 0.16f);
    EXPECT_FLOAT_EQ(view->sensitivityXMult, 0.16f);

    slider->set_value(0.f);
    // Read before the frame runs, because one frame closes a tenth of the gap to 60: from 10 it
    // goes to 10 + 50 / 10 = 15. The sensitivity does not ease and is back at 1 in that same
    // frame.
    const float before = camera->fieldOfView;
    Step();
    EXPECT_NEAR(camera->fieldOfView, before + (60.f - before) / 10.f, 1e-3f);
    EXPECT_FLOAT_EQ(view->sensitivityXMult, 1.f);
}

// With an empty step list the slider at 40 does not narrow the view to 60 - 40 = 20. The field of
// view stays at 60 and only the rifle's camera is switched off.
TEST_F(GunTest, WithoutZoomStepsTheScopeOnlyHidesTheRifleModel) {
    Build();
    auto* gunCamera = GameObject::Create("GunCamera")->AddComponent<Camera>();
    view->GunView = Ref<Camera>(gunCamera);
    rifle->ZoomFOVLists.clear();
    slider->set_value(40.f);
    RunFor(1.0);
    EXPECT_FALSE(gunCamera->enabled());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.f);
}

// At a time scale of 0.1 a whole second changes nothing, while at 0.5 a single frame is enough.
// The slider is not touched again, so the raise made in slow time is caught up later.
TEST_F(GunTest, NearlyFrozenTimeHoldsTheViewAndTheScopeSounds) {
    Build();
    Time::timeScale = 0.1f;
    slider->set_value(50.f);
    RunFor(1.0);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.f);
    EXPECT_FALSE(rifle->_isSoundPlayed);
    Time::timeScale = 0.5f;
    Step();
    EXPECT_LT(camera->fieldOfView, 60.f);
    EXPECT_TRUE(rifle->_isSoundPlayed);
}

TEST_F(GunTest, ScopeSoundsAlternateOncePerRaiseAndLowering) {
    // The sound manager and its heartbeat source are in place before the rig is built, so the
    // rifle can reach them from its first frame.
    GameObject* soundObject = GameObject::Create("SoundManager");
    auto* sounds = soundObject->AddComponent<SoundManager>();
    auto loop = AudioClip::CreateSilent("heart", 10.f);
    auto* heart = GameObject::Create("Heart", soundObject->transform())->AddComponent<AudioSource>();
    heart->playOnAwake = false;
    heart->clip = Ref<AudioClip>(loop.get());
    sounds->heartBeat = Ref<AudioSource>(heart);
    Build();
    slider->set_value(30.f);
    Step();
    EXPECT_TRUE(heart->isPlaying());
    // Stopping the source by hand shows whether the next frame, with the scope still up, would
    // start it a second time.
    heart->Stop();
    Step();
    EXPECT_FALSE(heart->isPlaying()) << "the scope-in set plays once per raise";
    // Started again by hand so that the stop on lowering the scope can be seen. The _isSoundPlayed
    // flag then drops, which readies the next raise.
    heart->Play();
    slider->set_value(0.f);
    Step();
    EXPECT_FALSE(heart->isPlaying());
    EXPECT_FALSE(rifle->_isSoundPlayed);
}

// The mode must be set before the rifle exists, and BuildRig is left out so that this rifle is the
// only one here. The checks follow activation without a Step, so the magazine size and the look
// must be settled by then.
TEST_F(GunTest, ModeThreeCarriesFiftyRoundsAndShowsTheAutomaticLook) {
    UseMode(3);
    StartMission();
    GameObject* object = GameObject::Create("Automatic");
    object->SetActive(false);
    auto* gun = object->AddComponent<Gun>();
    GameObject* scope = GameObject::Create("SniperLook", object->transform());
    GameObject* automatic = GameObject::Create("AutomaticLook", object->transform());
    // Hidden to start with, the opposite of the expected look, so both objects have to be switched
    // for the test to pass.
    automatic->SetActive(false);
    gun->sniperScope = Ref<GameObject>(scope);
    gun->automaticRifle = Ref<GameObject>(automatic);
    object->SetActive(true);
    EXPECT_EQ(gun->ClipSize, 50);
    EXPECT_EQ(gun->AmmoIn, 50);
    EXPECT_FALSE(scope->activeSelf());
    EXPECT_TRUE(automatic->activeSelf());
}

// The rifle is pushed 0.5 units aside and must come back to within 0.01 in two seconds. The second
// bound, above 0, shows that the sway itself keeps running rather than the rifle snapping to rest.
TEST_F(GunTest, SwayEasesTheRifleBackToItsRestPosition) {
    Build();
    const Vector3 rest = rifle->positionTemp;
    rifle->transform()->set_localPosition(rest + Vector3{0.5f, 0.f, 0.f});
    RunFor(2.0);
    // Standing still the sway is a few thousandths of a unit around the rest position.
    EXPECT_LT(glm::length(rifle->transform()->localPosition() - rest), 0.01f);
    EXPECT_GT(glm::length(rifle->transform()->localPosition() - rest), 0.f);
}

// Mission 0 is the tutorial. The lock needs no shot: having the enemy under the crosshair is
// enough to show the hint, hide the slider object and hang the description below the TargetLocked
// object at a fixed position.
TEST_F(GunTest, TutorialMissionLocksOntoAnEnemyInTheCrosshair) {
    Build(0);
    GameObject* tutorialObject = GameObject::Create("Tutorial");
    // Kept inactive until its references are filled in, so the tutorial does not start with empty
    // ones.
    tutorialObject->SetActive(false);
    auto* tutorial = tutorialObject->AddComponent<LevelOneTutorial>();
    GameObject* description = GameObject::Create("Description", tutorialObject->transform());
    description->AddComponent<RectTransform>();
    description->SetActive(false);
    GameObject* locked = GameObject::Create("TargetLocked", tutorialObject->transform());
    GameObject* text = GameObject::Create("DescriptionText", description->transform());
    text->AddComponent<Text>();
    GameObject* sliderObject = GameObject::Create("SliderObject", tutorialObject->transform());
    tutorial->Description = Ref<GameObject>(description);
    tutorial->TargetLocked = Ref<GameObject>(locked);
    tutorial->DescriptionText = Ref<GameObject>(text);
    tutorial->sliderObject = Ref<GameObject>(sliderObject);
    tutorial->inputController = Ref<FPSInputController>(input);
    tutorialObject->SetActive(true);
    EnemyHealthManager* enemy = MakeCharacter("Soldier", CivilianType::ENEMEY);
    AimAtHead(enemy);
    RunFor(0.05);  // the lock runs on physics steps
    EXPECT_TRUE(tutorial->targetlocked);
    EXPECT_TRUE(description->activeSelf());
    EXPECT_FALSE(sliderObject->activeSelf());
    EXPECT_EQ(description->transform()->parent(), locked->transform());
    EXPECT_EQ(description->GetComponent<RectTransform>()->anchoredPosition(), Vector2(-300.f, 132.f));
    EXPECT_EQ(text->GetComponent<Text>()->text, "Target Locked ! Tap Here to Kill");

    AimAt({30.f, 0.f, 5.f});  // nothing there but a later hit on scenery hides the hint
    // The wall stands exactly at the aimed point, so the next physics steps meet scenery there.
    // The enemy is still alive and in place; moving the crosshair off it is what hides the hint.
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->set_position({30.f, 0.f, 5.f});
    wall->AddComponent<BoxCollider>();
    RunFor(0.05);
    EXPECT_FALSE(description->activeSelf());
}

}  // namespace
}  // namespace deadeye
