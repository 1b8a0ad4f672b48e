// The kill-shot bullet: real-time flight while the world is frozen, the impact and the
// slow-motion ramp back to normal speed.
#include <gtest/gtest.h>

#include "BulletCameraRig.h"
#include "menus/SoundManager.h"
#include "mission/GamePlayUIHandler.h"
#include "platform/RagdollTestRig.h"
#include "platform/core/Time.h"
#include "platform/reflect/Reflector.h"
#include "support/TestWorld.h"
#include "weapon/BulletHitBody.h"
#include "weapon/BulletHitMessage.h"

namespace deadeye {

// A receiver of the bullet's impact message, looked up by method name.
class BulletMessageProbe : public Behaviour {
public:
    int damageCalls = 0;
    // Starts at -1, which is also what a null message leaves, so a real damage of 0 can be told
    // from both.
    int lastDamage = -1;
    void Damage(BulletHitMessage* message) {
        ++damageCalls;
        lastDamage = message != nullptr ? message->damage : -1;
    }
    // The bullet finds its receiver by the text "Damage", so the method has to be registered under
    // exactly that name to be reachable.
    static void Reflect(Reflector<BulletMessageProbe>& r) {
        r.base<Behaviour>();
        r.method("Damage", &BulletMessageProbe::Damage);
    }
};
DEADEYE_REGISTER(BulletMessageProbe)

namespace test {
namespace {

// Runs whole kill shots in a stepped world. A test places a character with Enemy, shoots at one of
// its bones with Fire, then advances real time with RunFor or Step and looks at time scale,
// cameras, health and notices. The fixture keeps one character at a time, and Fire reads its
// bones, so Enemy has to come first.
class BulletScriptTest : public TestWorld {
protected:
    void SetUp() override {
        rig = MakeBulletCameraRig();
        // The rig runs one frame before the enemy count is written, so nothing its components do
        // on that frame can replace the value.
        Step();
        // More enemies are left, so no mission end joins in.
        rig.game->currentRemaingEnemies = 10;
    }

    // A standing character whose struck part is the given bone.
    EnemyHealthManager* Enemy(const Vector3& at, bool withRagdoll = true) {
        // Replaces the rig of the previous call. Fire then aims at the newest character, while an
        // older one stays in the world unless the test destroys it.
        character = MakeRagdollRig("Enemy", at, withRagdoll);
        auto* ehm = character.root->AddComponent<EnemyHealthManager>();
        Step();
        return ehm;
    }

    // Creates a bullet, gives it a frame, and shoots it at the current position of the bone with
    // the camera effect on. The head flag is passed on separately from the bone, so the caller has
    // to keep the two in agreement.
    BulletScript* Fire(HumanBone part, bool head, const Vector3& from = Vector3(0.f, 1.7f, 0.f)) {
        BulletScript* bullet = MakeBullet(from);
        Step();
        Transform* struck = character.bone(part);
        bullet->ShotBullet(true, struck->gameObject(), struck->position(), head);
        return bullet;
    }

    BulletCameraRig rig;
    RagdollRig character;
};

TEST_F(BulletScriptTest, FlightTakesATenthOfTheDistanceInRealTimeWhileTheWorldIsFrozen) {
    auto* ehm = Enemy({0.f, 0.f, 50.f});
    // Starting exactly 50 units short of the spine along z makes the distance 50, and a tenth of
    // that is the 5 expected in bulletSpeed, which is the flight time in seconds.
    BulletScript* bullet = Fire(HumanBone::Spine, false, character.bone(HumanBone::Spine)->position() - Vector3(0.f, 0.f, 50.f));
    EXPECT_FLOAT_EQ(bullet->bulletSpeed, 5.f);
    EXPECT_EQ(Time::timeScale, 0.f);
    // Kept as a double and compared for equality, because a frozen clock must not move even by a
    // rounding step.
    const double gameClock = Time::time;
    // The checks at 4.9 s and 5.1 s enclose the expected arrival at 5 s.
    RunFor(4.9);
    EXPECT_EQ(Time::time, gameClock) << "no game time passes during the flight";
    EXPECT_EQ(ehm->m_Health, 100) << "not arrived yet";
    EXPECT_GT(Vec3::Distance(bullet->transform()->position(), bullet->hitPoint), 0.f);
    RunFor(0.2);
    EXPECT_LE(ehm->m_Health, 0) << "the damage is dealt on arrival";
}

// Losing the target must not leave the game frozen on the bullet camera. The three cases differ in
// whether a ragdoll exists and in whether the whole character or just the struck bone disappears.
TEST_F(BulletScriptTest, ATargetDestroyedInFlightGivesTheGameplayViewTheDisplayAndNormalTimeBack) {
    struct Case {
        const char* name;
        bool ragdoll;
        bool wholeCharacter;  // the character goes, or only the struck part
    };
    const Case cases[] = {{"ragdoll", true, true}, {"no ragdoll", false, true}, {"struck part only", true, false}};
    auto* hud = GameObject::Create("Canvas")->AddComponent<GamePlayUIHandler>();
    hud->gpPanel = GameObject::Create("gpPanel", hud->transform());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hud->gpPanel->SetActive(true);
        // The flag serves as the sign that the shot-finished notice arrived, so it has to be down
        // before each shot or the previous case would satisfy the check.
        rig.input->isReloading = false;
        Enemy({0.f, 0.f, 10.f}, c.ragdoll);
        BulletScript* bullet = Fire(HumanBone::Spine, false);
        ASSERT_TRUE(BulletScript::KillShotInProgress());
        EXPECT_FALSE(hud->gpPanel->activeSelf());
        // A flight over 10 units lasts about 1 s, so 0.3 s is well before the arrival.
        RunFor(0.3);
        Object::Destroy(c.wholeCharacter ? character.root : character.bone(HumanBone::Spine)->gameObject());
        // A Ref reads as false once its object is destroyed, whereas the raw bullet pointer could
        // not be tested after that.
        Ref<GameObject> bulletObject = bullet->gameObject();
        RunFor(2.0);  // past the arrival
        EXPECT_EQ(Time::timeScale, 1.f);
        EXPECT_EQ(Time::fixedDeltaTime, 0.02f);
        EXPECT_FALSE(rig.bulletCamera->enabled());
        EXPECT_TRUE(rig.gameplayCamera->enabled());
        EXPECT_EQ(rig.director->state(), PlayState::Stopped);
        EXPECT_TRUE(hud->gpPanel->activeSelf()) << "play goes on with the display";
        EXPECT_TRUE(rig.input->isReloading) << "the shot-finished notice was given";
        EXPECT_FALSE(BulletScript::KillShotInProgress());
        // The bullet goes lifeTime, here 1 s, after the shot has ended.
        RunFor(1.1);
        EXPECT_FALSE(bulletObject);
        // When just the bone was destroyed, the rest of the character is still there and would
        // stand in the way of the next case.
        if (!c.wholeCharacter) Object::Destroy(character.root);
        RunFor(2.5);  // the reload ends
    }
}

TEST_F(BulletScriptTest, FrozenWorldHoldsGameTimeWork) {
    Enemy({0.f, 0.f, 20.f});
    bool fired = false;
    // The call is due after 0.5 s of game time. The flight over 20 units takes about 2 s, so at
    // the 1.0 s check the world is still frozen and the call must not have run.
    rig.follower->Invoke("Tick", 0.5f, [&] { fired = true; });
    Fire(HumanBone::Spine, false);
    RunFor(1.0);
    EXPECT_FALSE(fired) << "a call on game time waits while the bullet flies";
}

TEST_F(BulletScriptTest, FiringSwitchesToTheBulletCamera) {
    Enemy({0.f, 0.f, 30.f});
    BulletScript* bullet = Fire(HumanBone::Spine, false);
    for (VirtualCamera* vcam : rig.virtualCameras) {
        EXPECT_EQ(vcam->lookAt.get(), bullet->firstPart->transform());
        EXPECT_EQ(vcam->follow.get(), bullet->firstPart->transform());
    }
    EXPECT_TRUE(rig.bulletCamera->enabled());
    EXPECT_FALSE(rig.gameplayCamera->enabled());
    EXPECT_EQ(rig.follower->target.get(), bullet->transform());
    EXPECT_TRUE(bullet->shotBullet);
    EXPECT_TRUE(bullet->isLastEnemy);
    // Both vectors have length 1, so their dot product is the cosine of the angle between them and
    // reaches 1 when they point the same way.
    EXPECT_NEAR(glm::dot(bullet->transform()->forward(), Vec3::Normalized(bullet->hitPoint - bullet->transform()->position())), 1.f, 1e-4f)
        << "the bullet faces the hit point";
}

// A second bullet is followed by its dedicated virtual camera, aimed at the rotating child instead
// of the first part. The ordinary cameras keep an empty look-at.
TEST_F(BulletScriptTest, SecondBulletUsesItsOwnCamera) {
    Enemy({0.f, 0.f, 10.f});
    BulletScript* bullet = MakeBullet({0.f, 1.7f, 0.f});
    bullet->secondBullet = true;
    GameObject* spinner = GameObject::Create("Spinner", bullet->transform());
    bullet->bulletRotatingTargetSecondBullet = spinner->transform();
    Step();
    Transform* struck = character.bone(HumanBone::Head);
    bullet->ShotBullet(true, struck->gameObject(), struck->position(), true);
    EXPECT_EQ(rig.secondBulletCamera->lookAt.get(), spinner->transform());
    EXPECT_EQ(rig.secondBulletCamera->follow.get(), spinner->transform());
    EXPECT_EQ(rig.virtualCameras[0]->lookAt.get(), nullptr);
    // The flight takes about 1 s, so the arrival is over by now: the camera looks at the struck
    // bone and has stopped following the spinner.
    RunFor(1.5);
    EXPECT_EQ(rig.secondBulletCamera->lookAt.get(), struck);
    EXPECT_EQ(rig.secondBulletCamera->follow.get(), nullptr);
}

TEST_F(BulletScriptTest, ArrivalPointsTheLastCamerasAtTheTargetAndSendsTheBulletAway) {
    Enemy({0.f, 0.f, 10.f});
    GameObject* bloodTemplate = GameObject::Create("Blood");
    BulletScript* bullet = MakeBullet({0.f, 1.7f, 0.f});
    bullet->blood = bloodTemplate;
    Step();
    Transform* struck = character.bone(HumanBone::Spine);
    bullet->ShotBullet(true, struck->gameObject(), struck->position(), false);
    // Stops just after the arrival at about 1 s, while the bullet still has the velocity it was
    // sent off with.
    RunFor(1.1);
    for (int i : {4, 5}) {
        EXPECT_EQ(rig.virtualCameras[static_cast<std::size_t>(i)]->lookAt.get(), struck) << i;
        EXPECT_EQ(rig.virtualCameras[static_cast<std::size_t>(i)]->follow.get(), nullptr) << i;
    }
    EXPECT_EQ(rig.virtualCameras[3]->lookAt.get(), bullet->firstPart->transform()) << "the others keep the bullet";
    EXPECT_FALSE(rig.bulletEffect->activeSelf());
    EXPECT_NEAR(glm::length(bullet->ridibody->velocity()), 5000.f, 1.f);
    // The flight drops only slightly over 10 units of z, so nearly the whole speed of 5000 lies
    // along z.
    EXPECT_GT(bullet->ridibody->velocity().z, 4990.f) << "along the flight";
    // An assertion and not an expectation, because the next line reads child 0 and needs it to
    // exist.
    ASSERT_EQ(struck->childCount(), 1);
    EXPECT_EQ(struck->GetChild(0)->localPosition(), Vec3::zero) << "the blood sits on the struck part";
    EXPECT_TRUE(character.ragdoll->isRagdoll());
}

TEST_F(BulletScriptTest, ArrivalHidesTheBulletModel) {
    // The renderer type is looked up by name at run time, so this test compiles without the class
    // and can skip itself when the type is not registered.
    const TypeInfo* meshRenderer = TypeRegistry::Find(std::string("MeshRenderer"));
    if (meshRenderer == nullptr) GTEST_SKIP() << "this build has no mesh renderer to hide";
    Enemy({0.f, 0.f, 10.f});
    BulletScript* bullet = MakeBullet({0.f, 1.7f, 0.f});
    // Adding by type information does not give the concrete class, so the cast is needed to reach
    // enabled(). It yields null if the type is not a Behaviour, which the next line checks.
    auto* model = dynamic_cast<Behaviour*>(bullet->middlePart->AddComponent(*meshRenderer));
    ASSERT_NE(model, nullptr);
    Step();
    Transform* struck = character.bone(HumanBone::Spine);
    bullet->ShotBullet(true, struck->gameObject(), struck->position(), false);
    // Half a second is about the middle of the flight; the further 0.6 s ends just past the
    // arrival at about 1 s.
    RunFor(0.5);
    EXPECT_TRUE(model->enabled()) << "seen while it flies";
    RunFor(0.6);
    EXPECT_FALSE(model->enabled());
}

TEST_F(BulletScriptTest, HeadShotCountsAtArrivalOnlyForTheHead) {
    for (const bool head : {false, true}) {
        // The count belongs to the game manager, which both rounds share, so it starts again from
        // 0.
        rig.game->totalHeadShotsTaken = 0;
        Enemy({0.f, 0.f, 10.f});
        Fire(head ? HumanBone::Head : HumanBone::Spine, head);
        EXPECT_EQ(rig.game->totalHeadShotsTaken, 0) << "nothing counts before arrival";
        // Covers the 1 s flight and the slow-motion ramp of up to 3.6 s, 4.6 s together, so normal
        // time is back before the next round fires.
        RunFor(5.0);
        EXPECT_EQ(rig.game->totalHeadShotsTaken, head ? 1 : 0) << (head ? "head" : "body");
    }
}

// Without a ragdoll there is no fall to show in slow motion, so normal speed and the shot-finished
// notice are expected on the arrival frame itself.
TEST_F(BulletScriptTest, WithoutRagdollTheWorldResumesAtArrival) {
    auto* ehm = Enemy({0.f, 0.f, 10.f}, false);
    // Set away from the normal 0.02 beforehand, otherwise the later check would pass even if the
    // arrival never restored the step.
    Time::fixedDeltaTime = 0.008f;
    BulletScript* bullet = Fire(HumanBone::Spine, false);
    Ref<GameObject> bulletObject = bullet->gameObject();
    // Step in small frames up to the frame of arrival.
    while (ehm->m_Health > 0 && Time::realtimeSinceStartup < 10.0) Step(1.0 / 60.0);
    // The loop above also ends after 10 s of real time, so this tells a real arrival from a
    // timeout.
    ASSERT_LE(ehm->m_Health, 0);
    EXPECT_EQ(Time::timeScale, 1.f) << "the moment it arrives";
    EXPECT_EQ(Time::fixedDeltaTime, 0.02f);
    EXPECT_TRUE(rig.input->isReloading) << "the shot-finished notice was given";
    RunFor(1.1);
    EXPECT_FALSE(bulletObject) << "destroyed lifeTime seconds later";
}

// With a ragdoll the arrival starts a slow-motion ramp. The test samples it early, follows it
// frame by frame, and then checks the state after its end, including the delayed notice.
TEST_F(BulletScriptTest, SlowMotionRampEndsAtFullSpeedAndNormalStep) {
    auto* ehm = Enemy({0.f, 0.f, 10.f});
    BulletScript* bullet = Fire(HumanBone::Spine, false);
    Ref<GameObject> bulletObject = bullet->gameObject();
    while (ehm->m_Health > 0 && Time::realtimeSinceStartup < 10.0) Step(1.0 / 60.0);
    ASSERT_LE(ehm->m_Health, 0);
    EXPECT_FALSE(rig.input->isReloading) << "no notice before the ramp ends";

    RunFor(0.5);
    EXPECT_GT(Time::timeScale, 0.f);
    EXPECT_LT(Time::timeScale, 0.5f);
    EXPECT_EQ(Time::fixedDeltaTime, 0.008f) << "fine physics steps while the world runs slowly";
    float previous = Time::timeScale;
    bool rising = true;
    // 120 frames of 1/60 s are 2 s. With the 0.5 s before them they end 2.5 s after arrival, still
    // inside a ramp that lasts over 3 s.
    for (int frame = 0; frame < 120; ++frame) {
        Step(1.0 / 60.0);
        // Joined with the previous result, so a single falling frame keeps the flag false to the
        // end. Equal values are allowed.
        rising = rising && Time::timeScale >= previous;
        previous = Time::timeScale;
    }
    EXPECT_TRUE(rising);
    // Brings the total to 4.5 s after arrival, well beyond the longest ramp of 3.6 s that the next
    // test accepts.
    RunFor(2.0);
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_EQ(Time::fixedDeltaTime, 0.02f);
    EXPECT_TRUE(rig.input->isReloading) << "the notice was given at the end of the ramp";
    RunFor(1.1);
    EXPECT_FALSE(bulletObject);
}

TEST_F(BulletScriptTest, RampLastsAboutThreeSecondsAtSixtyFrames) {
    auto* ehm = Enemy({0.f, 0.f, 10.f});
    Fire(HumanBone::Spine, false);
    while (ehm->m_Health > 0 && Time::realtimeSinceStartup < 10.0) Step(1.0 / 60.0);
    const double arrival = Time::realtimeSinceStartup;
    while (Time::fixedDeltaTime != 0.008f && Time::realtimeSinceStartup < arrival + 1.0) Step(1.0 / 60.0);
    // The step is 0.02 before the ramp too. Without first seeing 0.008, the loop below would end
    // at once and measure a ramp of almost no length.
    ASSERT_EQ(Time::fixedDeltaTime, 0.008f);
    while (Time::fixedDeltaTime != 0.02f && Time::realtimeSinceStartup < arrival + 10.0) Step(1.0 / 60.0);
    const double ramp = Time::realtimeSinceStartup - arrival;
    // Measured from the arrival frame and not from the first slow frame, so any delay between the
    // two counts as part of the ramp.
    EXPECT_GT(ramp, 3.0);
    EXPECT_LT(ramp, 3.6);
}

TEST_F(BulletScriptTest, KillShotMusicReturnsToFullVolumeASecondAfterArrival) {
    GameObject* sounds = GameObject::Create("Sound");
    auto* sound = sounds->AddComponent<SoundManager>();
    sound->gamePlayAudioSource = sounds->AddComponent<AudioSource>();
    sound->ambientSource = GameObject::Create("Ambient", sounds->transform())->AddComponent<AudioSource>();
    sound->gamePlayAudioSource->volume = 0.3f;  // lowered by the rifle for the kill shot
    auto* ehm = Enemy({0.f, 0.f, 10.f});
    Fire(HumanBone::Spine, false);
    while (ehm->m_Health > 0 && Time::realtimeSinceStartup < 10.0) Step(1.0 / 60.0);
    // The two checks at 0.9 s and 1.1 s enclose the one second. It is counted in real time, since
    // the world is in slow motion throughout.
    RunFor(0.9);
    EXPECT_FLOAT_EQ(sound->gamePlayAudioSource->volume, 0.3f);
    RunFor(0.2);
    EXPECT_FLOAT_EQ(sound->gamePlayAudioSource->volume, 1.f);
}

TEST_F(BulletScriptTest, StruckPartIndexAmongTheBones) {
    Enemy({0.f, 0.f, 10.f});
    BulletScript* bullet = MakeBullet({0.f, 1.7f, 0.f});
    // The expected index is the position in the bones array, so this fixes the lookup to the order
    // of HumanBone.
    for (int i = 0; i < kHumanBoneCount; ++i)
        EXPECT_EQ(bullet->GeTBodyPartIndex(character.ragdoll, character.bones[static_cast<std::size_t>(i)]), std::vector<int>{i});
    // The character's root is not one of the bones, and the answer falls back to 0. That is also
    // the index of the first bone, so a caller cannot tell the two apart from the result.
    EXPECT_EQ(bullet->GeTBodyPartIndex(character.ragdoll, character.root->transform()), std::vector<int>{0});
    EXPECT_EQ(bullet->GeTBodyPartIndex(nullptr, character.bone(HumanBone::Head)), std::vector<int>{0});
}

// Without the camera effect the shot neither freezes time nor changes cameras, and the notice
// comes in the same call instead of after the impact.
TEST_F(BulletScriptTest, ShotWithoutCameraEffectLeavesTimeRunning) {
    Enemy({0.f, 0.f, 10.f});
    BulletScript* bullet = MakeBullet({0.f, 1.7f, 0.f});
    Ref<GameObject> bulletObject = bullet->gameObject();
    Step();
    bullet->ShotBullet(false, character.bone(HumanBone::Spine)->gameObject(), Vector3(0.f, 1.35f, 10.f), false);
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_TRUE(bullet->shotBullet);
    EXPECT_FALSE(bullet->isLastEnemy);
    EXPECT_FALSE(rig.bulletCamera->enabled());
    EXPECT_TRUE(rig.input->isReloading) << "the notice is given at once";
    // Checks at 4.9 s and 5.1 s place the removal at about 5 s, so it does not follow lifeTime,
    // which MakeBullet sets to 1 s.
    RunFor(4.9);
    EXPECT_TRUE(bulletObject);
    RunFor(0.2);
    EXPECT_FALSE(bulletObject);
}

TEST_F(BulletScriptTest, SeparatingPiecesLeavesThemBehind) {
    BulletScript* bullet = MakeBullet({0.f, 1.f, 0.f});
    GameObject* spark = GameObject::Create("Spark", bullet->transform());
    // Turned off first, so that finding it active later shows that separating the end part
    // switched it on.
    spark->SetActive(false);
    bullet->particleLast = spark;
    Step();
    bullet->SeperateEndPart();
    EXPECT_EQ(bullet->lastPart->transform()->parent(), nullptr);
    EXPECT_TRUE(spark->activeSelf());
    // Separating the end part must leave the middle part attached; each piece goes by its own
    // call.
    EXPECT_EQ(bullet->middlePart->transform()->parent(), bullet->transform());
    bullet->SeperateMiddlePart();
    EXPECT_EQ(bullet->middlePart->transform()->parent(), nullptr);
    bullet->transform()->set_position({0.f, 1.f, 5.f});
    // The bullet has moved 5 units along z, and the detached part keeps its world position from
    // the moment of separation.
    EXPECT_EQ(bullet->lastPart->transform()->position(), Vector3(0.f, 1.f, 0.f));
}

TEST_F(BulletScriptTest, ImpactCheckSendsTheMessageUpwardsNearTheHitPoint) {
    Enemy({0.f, 0.f, 10.f});
    // The probe sits on the root while the target is the calf, so the message has to climb the
    // hierarchy to be counted.
    auto* probe = character.root->AddComponent<BulletMessageProbe>();
    auto* particleTemplate = GameObject::Create("Impact");
    Transform* calf = character.bone(HumanBone::LeftCalf);
    calf->gameObject()->AddComponent<BulletHitBody>()->impactParticle = particleTemplate;
    // At z = 5 the bullet is 4.9 units from the hit point at z = 9.9, too far for an impact. The
    // later move to z = 9.5 leaves 0.4, which is near enough.
    BulletScript* bullet = MakeBullet({0.f, 1.35f, 5.f});
    bullet->Damage = 35;
    Step();
    // The fields are set by hand because no shot is fired here; RunningChecking is called directly
    // to test one check at a time.
    bullet->target = calf->gameObject();
    bullet->hitPoint = Vector3(0.f, 1.35f, 9.9f);
    bullet->RunningChecking();
    EXPECT_EQ(probe->damageCalls, 0) << "too far from the hit point";
    bullet->transform()->set_position({0.f, 1.35f, 9.5f});
    bullet->shotBullet = true;
    // Frozen on purpose, so the return to 1 below can be credited to the impact.
    Time::timeScale = 0.f;
    bullet->RunningChecking();
    EXPECT_EQ(probe->damageCalls, 1);
    EXPECT_EQ(probe->lastDamage, 35);
    EXPECT_FALSE(bullet->shotBullet);
    EXPECT_EQ(Time::timeScale, 1.f);
    ASSERT_EQ(calf->childCount(), 1) << "the impact particles";
    EXPECT_LT(Vec3::Distance(calf->GetChild(0)->position(), bullet->hitPoint), 1e-4f);
    EXPECT_EQ(rig.virtualCameras[2]->lookAt.get(), calf);
    // After the impact the follower has let go of the bullet, while the virtual camera now looks
    // at the struck calf.
    EXPECT_EQ(rig.follower->target.get(), nullptr);
}

}  // namespace
}  // namespace test
}  // namespace deadeye
