// The hostage taker: the alert sends it running to its position, where it executes its
// captives one after another unless it dies first; its waypoint walk before the alert.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/AIAlertSystem.h"
#include "enemies/EnemyHealthManager.h"
#include "enemies/Mission2EnemyBehaviour.h"
#include "platform/RagdollTestRig.h"
#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/PathMover.h"
#include "support/TestWorld.h"

namespace deadeye::test {
namespace {

// Puts a hostage taker, a straight run and a row of captives into the world, raises the alert by
// hand and checks who is alive at moments around each expected kill. The run takes about 0.5 s,
// then each captive takes 2 s, so the first falls near 2.5 s and the second near 4.5 s. Most tests
// change one thing on that timeline: a missing captive, no damage, an early death or a second
// alert. The last two leave the alert out and check the waypoint walk and the bone tags.
constexpr float kRunLength = 3;   // world units: half a second at the run's speed of 6
constexpr float kTimeToKill = 2;  // seconds per captive

class HostageTakerTest : public TestWorld {
protected:
    // A taker at the origin whose run ends 3 units ahead, and captives standing beyond it.
    Mission2EnemyBehaviour* Taker(int captives, bool canDamage = true) {
        for (int n = 0; n < captives; ++n) {
            GameObject* captive = GameObject::Create("Captive" + std::to_string(n));
            // Captives stand at X -1, 1 and so on, 5 units past the end of the run. None is
            // straight ahead, so the taker has to turn to face one.
            captive->transform()->set_position({2.f * static_cast<float>(n) - 1.f, 0.f, 8.f});
            auto* health = captive->AddComponent<EnemyHealthManager>();
            health->civilianType = CivilianType::LOCAL;
            health->health = 100;
            captivesHealth.push_back(health);
        }
        auto* run = GameObject::Create("Run")->AddComponent<PathContainer>();
        run->points = {{0.f, 0.f, 0.f}, {0.f, 0.f, kRunLength}};

        GameObject* object = GameObject::Create("Taker");
        // Kept inactive until every field is set, so the taker starts with its path, targets and
        // timings in place.
        object->SetActive(false);
        auto* health = object->AddComponent<EnemyHealthManager>();
        health->health = 100;
        alert = object->AddComponent<AIAlertSystem>();
        alert->canNotAddEvent = true;  // the test raises the alert itself
        object->AddComponent<PathMover>();
        object->AddComponent<Animator>();
        auto* taker = object->AddComponent<Mission2EnemyBehaviour>();
        taker->manger = run;
        taker->canShoot = true;
        taker->canDamage = canDamage;
        taker->timeToKillEnemy = kTimeToKill;
        taker->muzzleFlash = GameObject::Create("MuzzleFlash", object->transform());
        taker->muzzleFlash->SetActive(false);
        // The targets are the whole list, not just the captives made by this call, and their order
        // is the order of the kills. A test that builds a second taker must clear the list first.
        for (EnemyHealthManager* captive : captivesHealth) taker->allEnemyTarget.emplace_back(captive->transform());
        object->SetActive(true);
        Step();
        return taker;
    }

    // Runs `seconds` and says in how many frames the muzzle flash showed.
    int RunCountingFlashes(Mission2EnemyBehaviour* taker, double seconds) {
        int shown = 0;
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            Step();
            // The flash is sampled once after each frame, so the result counts frames and not
            // shots. The tests compare it only with zero.
            if (taker->muzzleFlash->activeSelf()) ++shown;
        }
        return shown;
    }

    bool Alive(int captive) const { return !captivesHealth[static_cast<std::size_t>(captive)]->isDead(); }

    AIAlertSystem* alert = nullptr;
    std::vector<EnemyHealthManager*> captivesHealth;
};

TEST_F(HostageTakerTest, AtItsPositionItKillsEachCaptiveInTurnAndThenStopsOnTheLast) {
    Mission2EnemyBehaviour* taker = Taker(2);
    alert->bulletFiired.Invoke();
    RunFor(0.4);
    EXPECT_FALSE(taker->completed) << "still running";
    RunFor(0.2);
    EXPECT_TRUE(taker->completed);
    EXPECT_TRUE(taker->GetComponent<Animator>()->GetBool("boolShoting"));

    // About half a second of running, a frame to pick the captive, then the time to kill.
    RunFor(kTimeToKill - 0.3);
    // About 2.3 s since the alert, just short of the first kill near 2.5 s; the next check is at
    // 2.7 s.
    EXPECT_TRUE(Alive(0));
    RunFor(0.4);
    EXPECT_FALSE(Alive(0));
    EXPECT_TRUE(Alive(1));
    RunFor(kTimeToKill - 0.3);
    // About 4.4 s in, with the second kill due near 4.5 s. Had the time been shared between
    // captives, this one would be dead already.
    EXPECT_TRUE(Alive(1)) << "the second captive has its own full time";
    RunFor(0.4);
    EXPECT_FALSE(Alive(1));

    RunFor(1);  // the cycle under way when the last captive fell
    EXPECT_EQ(RunCountingFlashes(taker, 3), 0) << "nobody left to shoot";
    // The index rests on the last captive and does not run past the end of the list.
    EXPECT_EQ(taker->i, 1);
    EXPECT_FALSE(taker->GetComponent<Animator>()->GetBool("boolShoting"));
}

// Content may name a captive that is gone by the time the taker reaches it, or start the
// count outside the list; the taker goes on with the captives that are there.
TEST_F(HostageTakerTest, ItPassesOverAGoneCaptiveAndStartsWithinTheList) {
    struct Case {
        const char* name;
        bool firstGone;
        int startIndex;
    };
    for (const Case c : {Case{"the first captive removed", true, 0}, Case{"a count before the list", false, -3}}) {
        SCOPED_TRACE(c.name);
        // Without this the second taker would also be given the first case's captives, one of them
        // destroyed.
        captivesHealth.clear();
        Mission2EnemyBehaviour* taker = Taker(2);
        taker->i = c.startIndex;
        // The captive goes after the taker has started but before the alert, so its entry is still
        // in the list when the shooting begins.
        if (c.firstGone) Object::Destroy(captivesHealth[0]->gameObject());
        alert->bulletFiired.Invoke();
        // This is 3 s in all. With the first captive gone, the second is next in turn and falls
        // near 2.5 s. Otherwise only the first has fallen, and the second needs the further 2.1 s
        // below.
        RunFor(0.6 + kTimeToKill + 0.4);
        // The first captive's health may be read only in the case that kept it, since the pointer
        // is no longer valid after the removal.
        if (!c.firstGone) {
            EXPECT_FALSE(Alive(0));
            RunFor(kTimeToKill + 0.1);
        }
        EXPECT_FALSE(Alive(1));
        Object::Destroy(taker->gameObject());
        Step();
    }
}

TEST_F(HostageTakerTest, WithoutDamageItAimsAndFlashesButNeverKills) {
    Mission2EnemyBehaviour* taker = Taker(1, false);
    alert->bulletFiired.Invoke();
    // Twenty seconds is ten times what a kill takes, so a captive who survives it is being spared
    // and not just waiting.
    EXPECT_GT(RunCountingFlashes(taker, 10 * kTimeToKill), 0);
    EXPECT_TRUE(Alive(0));
    const Vector3 toCaptive = Vec3::Normalized(captivesHealth[0]->transform()->position() - taker->transform()->position());
    // The captive lies about 11 degrees to the left of the run, which alone would give a dot
    // product near 0.98. Passing 0.999 needs an aim within about 2.6 degrees.
    EXPECT_GT(Vec3::Dot(taker->transform()->forward(), toCaptive), 0.999f) << "it faces its captive";
}

TEST_F(HostageTakerTest, OneKilledOnItsWayNeverExecutesAnyoneNorShoots) {
    Mission2EnemyBehaviour* taker = Taker(1);
    alert->bulletFiired.Invoke();
    // At speed 6 the taker is about 1.2 units into its 3 unit run. The position is read right
    // after the hit, and the distance must stay exactly 0 for the next 8 s, so not even one more
    // frame of running is allowed.
    RunFor(0.2);
    taker->GetComponent<EnemyHealthManager>()->ApplyDamage(100, false);
    const Vector3 fellAt = taker->transform()->position();
    EXPECT_EQ(RunCountingFlashes(taker, 4 * kTimeToKill), 0);
    EXPECT_TRUE(Alive(0));
    EXPECT_FALSE(taker->completed);
    EXPECT_EQ(Vec3::Distance(taker->transform()->position(), fellAt), 0.f) << "the run stops at death";
}

TEST_F(HostageTakerTest, OneKilledWhileShootingStopsItsLoopAndSparesTheCaptive) {
    Mission2EnemyBehaviour* taker = Taker(1);
    alert->bulletFiired.Invoke();
    // The taker has arrived and is about halfway to its kill near 2.5 s, so the captive lives only
    // if the death cancels a countdown already running.
    RunFor(1);
    ASSERT_TRUE(taker->completed);
    taker->GetComponent<EnemyHealthManager>()->ApplyDamage(100, false);
    EXPECT_EQ(RunCountingFlashes(taker, 4 * kTimeToKill), 0);
    EXPECT_TRUE(Alive(0));
}

TEST_F(HostageTakerTest, ASecondAlertChangesNothing) {
    Mission2EnemyBehaviour* taker = Taker(1);
    alert->bulletFiired.Invoke();
    RunFor(0.3);
    const float run = taker->GetComponent<PathMover>()->distanceOnPath();
    alert->bulletFiired.Invoke();
    Step();
    // The run is about 1.8 units in at the second alert. Starting over would drop the distance to
    // about 0.1 after one frame.
    EXPECT_GT(taker->GetComponent<PathMover>()->distanceOnPath(), run) << "the run goes on, not over";
    // Arrival about 0.5 s after the first alert; the captive dies on the first alert's time.
    RunFor(kTimeToKill + 0.4);
    // About 2.7 s after the first alert. A run and countdown restarted by the second alert would
    // not kill before about 2.8 s, so this tells the two apart.
    EXPECT_FALSE(Alive(0));
}

TEST_F(HostageTakerTest, ItsWaypointWalkTakesTheSetSecondsPerLegAndFacesEachWaypointAtOnce) {
    Mission2EnemyBehaviour* taker = Taker(0);
    GameObject* first = GameObject::Create("W0");
    first->transform()->set_position({0.f, 0.f, 4.f});
    // The waypoints' own rotations differ from the direction of travel: the first leg goes along
    // +Z while the taker must face 90 degrees. This shows that the heading is copied from the
    // waypoint and not worked out from the path.
    first->transform()->set_eulerAngles({0.f, 90.f, 0.f});
    GameObject* second = GameObject::Create("W1");
    second->transform()->set_position({4.f, 0.f, 4.f});
    second->transform()->set_eulerAngles({0.f, 180.f, 0.f});
    taker->waypoints = {Ref<Transform>(first->transform()), Ref<Transform>(second->transform())};
    taker->speedToMove = 2;

    const auto distanceTo = [&](const Vector3& point) { return Vec3::Distance(taker->transform()->position(), point); };
    // This starts the walk, with no alert needed. Two seconds are allowed per leg whatever its
    // length, so one second in the taker is at Z 2 of 4.
    taker->ResetAll();
    Step();
    EXPECT_NEAR(taker->transform()->eulerAngles().y, 90.f, 0.01f);
    RunFor(1 - 1.0 / 60.0);
    EXPECT_LT(distanceTo({0.f, 0.f, 2.f}), 0.1f) << "halfway along the first leg";
    RunFor(1);
    EXPECT_LT(distanceTo(first->transform()->position()), 0.1f);
    // The second leg began about 2 s in and ends near 4 s, so 2.2 s sees it finished.
    RunFor(2.2);
    EXPECT_LT(distanceTo(second->transform()->position()), 0.01f);
    EXPECT_NEAR(taker->transform()->eulerAngles().y, 180.f, 0.01f);
    EXPECT_EQ(taker->currentWaypoint, 1);
    RunFor(2);
    EXPECT_LT(distanceTo(second->transform()->position()), 0.01f) << "the walk ends at the last waypoint";

    taker->ResetAll();
    EXPECT_EQ(taker->currentWaypoint, 0);
    RunFor(1);
    // The new walk starts from where the taker stands, at (4, 0, 4), not from its original place.
    // Halfway to the first waypoint is therefore (2, 0, 4).
    EXPECT_LT(distanceTo({2.f, 0.f, 4.f}), 0.1f) << "back towards the first waypoint";
}

TEST_F(HostageTakerTest, EveryRagdollBoneBecomesABodyHit) {
    RagdollRig rig = MakeRagdollRig("Taker", {0.f, 0.f, 0.f});
    rig.root->SetActive(false);
    rig.root->AddComponent<EnemyHealthManager>()->health = 100;
    rig.root->AddComponent<Mission2EnemyBehaviour>();
    rig.root->SetActive(true);
    // The head must begin with its own tag, or the loop below would prove nothing about it. The
    // check comes before the frame is run because the tags are expected to change during it.
    ASSERT_EQ(rig.bone(HumanBone::Head)->gameObject()->tag(), "Head");
    Step();
    for (Transform* bone : rig.bones) EXPECT_EQ(bone->gameObject()->tag(), "Enemy") << bone->gameObject()->name();
}

}  // namespace
}  // namespace deadeye::test
