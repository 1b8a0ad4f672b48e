// Soldiers against the player: the rifle's first shot (a miss too) alerts them, shooters hurt
// the player on their rhythm until they die, runners that get away fail the mission once,
// knife men cut and then kill, and the player's death is reported once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "enemies/AIAlertSystem.h"
#include "enemies/AttackPlayerScript.h"
#include "enemies/EnemyTag.h"
#include "enemies/LaserGunEnemy.h"
#include "mission/GamePlayUIHandler.h"
#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/PathMover.h"
#include "services/VaskAnalyticsManager.h"
#include "weapon/PlayerHealthManager.h"
#include "weapon/WeaponRig.h"

namespace deadeye {
namespace {

// Plays short fights between soldiers and the player and reads the outcome from health, animator
// flags, tracers and failure reports. Arm starts the mission and builds the display and the rig,
// Soldier then places an enemy already configured, and Miss fires the shot that alerts the
// soldiers. After that the tests run simulated time and compare health or counts at chosen
// moments. Arm has to come first, since Miss fires the rifle of the rig it builds. Failure reports
// arrive through a shared event, which the fixture listens to for the length of one test.
class AttackPlayerScriptTest : public test::WeaponRig {
protected:
    using Configure = std::function<void(AttackPlayerScript&)>;

    AttackPlayerScriptTest() {
        // A static flag outlives the test that sets it, so it is cleared here and again in the
        // destructor; left set, it could hide a failure in the next test.
        AttackPlayerScript::isFailDone = false;
        // The listener captures this fixture while the event outlives it, so the destructor has to
        // remove it by reportId; otherwise a later report would write into a dead object.
        reportId = VaskAnalyticsManager::generalEventReported().AddListener([this](const std::string& code) {
            if (code == "FL") ++failures;
        });
    }
    ~AttackPlayerScriptTest() override {
        VaskAnalyticsManager::generalEventReported().RemoveListener(reportId);
        AttackPlayerScript::isFailDone = false;
    }

    // The mission in play, the heads-up display, and the player rig with its health, the
    // rifle in hand unless told otherwise.
    void Arm(int mission = kMission, bool rifleInHand = true) {
        StartMission(mission);
        GameObject* canvas = GameObject::Create("Canvas");
        hud = canvas->AddComponent<GamePlayUIHandler>();
        hud->gpPanel = GameObject::Create("gpPanel", canvas->transform());
        BuildRig();
        if (!rifleInHand) holder->HideGun();
        game->Player = Ref<GameObject>(player);
        health = player->AddComponent<PlayerHealthManager>();
        Step();
    }

    // A soldier 20 units ahead, with its alert relay, a muzzle flash and, when given a flight
    // path, a mover; configured before it starts.
    AttackPlayerScript* Soldier(const std::string& name, const Configure& configure = {}, PathContainer* flight = nullptr) {
        EnemyHealthManager* ehm = MakeCharacter(name, CivilianType::ENEMEY);
        GameObject* object = ehm->gameObject();
        // Switched off while its parts are added, so that configure can fill in the fields first;
        // SetActive(true) and the Step below then start the soldier with them.
        object->SetActive(false);
        object->AddComponent<AIAlertSystem>();
        auto* soldier = object->AddComponent<AttackPlayerScript>();
        soldier->muzzleFlash = GameObject::Create("MuzzleFlash", object->transform());
        soldier->muzzleFlash->SetActive(false);
        object->AddComponent<Animator>();
        if (flight) {
            object->AddComponent<PathMover>();
            soldier->manager = Ref<PathContainer>(flight);
        }
        if (configure) configure(*soldier);
        object->SetActive(true);
        Step();
        return soldier;
    }

    // A straight flight path of the given length that starts where a soldier stands.
    PathContainer* Flight(float length) {
        auto* path = GameObject::Create("Flight")->AddComponent<PathContainer>();
        path->points = {{0.f, 0.f, 20.f}, {0.f, 0.f, 20.f + length}};
        return path;
    }

    // A shot far over every head.
    void Miss() {
        AimAt({0.f, 500.f, 20.f});
        rifle->Shoot();
    }

    GamePlayUIHandler* hud = nullptr;
    PlayerHealthManager* health = nullptr;
    int failures = 0;
    unsigned long reportId = 0;
};

class FirstShotAlertTest : public AttackPlayerScriptTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstShotAlertTest, AMissedFirstShotAlertsEverySoldier) {
    const bool rifleInHand = GetParam();
    Arm(kMission, rifleInHand);
    // perimeterName names the animator flag that the alert sets, so GetBool("Alert") below shows
    // that the alert reached the animator.
    const Configure idle = [](AttackPlayerScript& s) { s.perimeterName = "Alert"; };
    AttackPlayerScript* first = Soldier("First", idle);
    AttackPlayerScript* second = Soldier("Second", idle);
    if (!rifleInHand) {
        // The soldiers started before the rifle was taken in hand: they wait for it.
        RunFor(0.5);
        holder->ShowGun();
        RunFor(0.05);
    }
    EXPECT_FALSE(first->alreadyInAction);
    Miss();
    for (AttackPlayerScript* soldier : {first, second}) {
        EXPECT_TRUE(soldier->alreadyInAction) << soldier->gameObject()->name();
        EXPECT_TRUE(soldier->GetComponent<Animator>()->GetBool("Alert")) << soldier->gameObject()->name();
    }
    EXPECT_EQ(game->killedEnmey, 0) << "nobody was hit";
}

INSTANTIATE_TEST_SUITE_P(RifleTiming, FirstShotAlertTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "RifleInHandFirst" : "RifleTakenInHandLater";
                         });

// Expected health is 100 less the damage of the shots landed by then: at 25 a shot, 75 after the
// first cycle and 50 after the second.
struct ShooterCase {
    const char* name;
    int damage;
    double killAt;        // seconds after the alert; negative: never
    float healthAt1_6s;   // one shot lands in the first cycle (0.1 to 0.3 s)
    float healthAt3_35s;  // and one more in the second (1.75 to 2.15 s)
};

class ShooterTest : public AttackPlayerScriptTest, public ::testing::WithParamInterface<ShooterCase> {};

TEST_P(ShooterTest, ShootersHurtThePlayerOnTheirRhythmUntilTheyDie) {
    const ShooterCase& c = GetParam();
    Arm();
    AttackPlayerScript* soldier = Soldier("Shooter", [&](AttackPlayerScript& s) {
        s.shoot = true;
        s.DamageAmount = c.damage;
    });
    Miss();
    double elapsed = 0;
    // Runs on to a moment counted from the alert, splitting the stretch when the kill falls inside
    // it. With killAt 1.0, runTo(1.6) runs 1.001 seconds, kills, then runs the other 0.6;
    // runTo(3.35) finds elapsed at 1.6, past the kill, and just runs.
    auto runTo = [&](double until) {
        // A negative killAt fails the first test, so that shooter lives; elapsed <= killAt lets
        // the kill happen once, and killAt 0 still falls into the first stretch.
        if (c.killAt >= 0 && elapsed <= c.killAt && c.killAt < until) {
            RunFor(c.killAt - elapsed + 1e-3);
            soldier->GetComponent<EnemyHealthManager>()->ApplyDamage(100, false);
            elapsed = c.killAt;
        }
        RunFor(until - elapsed);
        elapsed = until;
    };
    runTo(1.6);
    EXPECT_FLOAT_EQ(health->m_Health, c.healthAt1_6s);
    runTo(3.35);
    EXPECT_FLOAT_EQ(health->m_Health, c.healthAt3_35s);
    EXPECT_FALSE(soldier->muzzleFlash->activeSelf());
}

// The kill at 1.0 lies between the first cycle's latest shot at 0.3 and the second's earliest at
// 1.75, so one hit counts; the kill at 0 comes before 0.1, so none does.
INSTANTIATE_TEST_SUITE_P(Shooters, ShooterTest,
                         ::testing::Values(ShooterCase{"Ordinary", 10, -1, 90, 80}, ShooterCase{"HeavierShots", 25, -1, 75, 50},
                                           ShooterCase{"KilledWhileItsLoopWaits", 10, 1.0, 90, 90},
                                           ShooterCase{"KilledBeforeItsFirstShot", 10, 0.0, 100, 100}),
                         [](const ::testing::TestParamInfo<ShooterCase>& info) { return info.param.name; });

TEST_F(AttackPlayerScriptTest, TwoShotsAlertAShooterOnceButReaimALaserGunnerEachTime) {
    Arm();
    AttackPlayerScript* gunner = Soldier("LaserGunner", [](AttackPlayerScript& s) { s.shoot = true; });
    auto* laser = gunner->gameObject()->AddComponent<LaserGunEnemy>();
    laser->ShootTime = 100;
    laser->Laser = GameObject::Create("Beam", gunner->transform());
    laser->Laser->SetActive(false);
    for (int shot = 1; shot <= 2; ++shot) {
        Miss();
        EXPECT_TRUE(laser->Laser->activeSelf()) << "shot " << shot;
        // Put out by hand, so that finding it lit after the next shot proves a fresh reaction and
        // not one left from the first.
        laser->Laser->SetActive(false);
        RunFor(0.1);
    }
    // Brings the time since the first alert to about 1.7 seconds, short of the second cycle at
    // 1.75. One loop has then fired once, 100 - 10 = 90; a second loop started by the second shot
    // would have brought it to 80.
    RunFor(1.5);
    EXPECT_FLOAT_EQ(health->m_Health, 90) << "one shooting loop, not two";
}

TEST_F(AttackPlayerScriptTest, EachShotSendsATracerTowardsThePlayerThatIsGoneWithinASecond) {
    Arm();
    // The template stands far behind the player; its copies start at the muzzle.
    GameObject* tracer = GameObject::Create("Tracer");
    tracer->set_tag("Tracer");
    tracer->transform()->set_position({0.f, 0.f, -100.f});
    game->projectileForEnemy = Ref<GameObject>(tracer);
    Soldier("Shooter", [](AttackPlayerScript& s) { s.shoot = true; });
    Miss();
    RunFor(0.35);
    const auto tracers = GameObject::FindGameObjectsWithTag("Tracer");
    ASSERT_EQ(tracers.size(), 2u) << "the template and one tracer in flight";
    for (GameObject* inFlight : tracers)
        if (inFlight != tracer) {
            EXPECT_GT(inFlight->transform()->position().z, 0.f);
            EXPECT_LT(inFlight->transform()->position().z, 20.f) << "on its way from the soldier to the player";
        }
    // Now 1.2 seconds after the alert: the first tracer is gone and the second cycle, from 1.75,
    // has not sent another, which leaves the template alone.
    RunFor(0.85);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Tracer").size(), 1u);
}

TEST_F(AttackPlayerScriptTest, SoldiersKillThePlayerAndTheDeathIsReportedOnce) {
    Arm();
    Soldier("ShooterA", [](AttackPlayerScript& s) { s.shoot = true; });
    Soldier("ShooterB", [](AttackPlayerScript& s) { s.shoot = true; });
    Miss();
    // Ten hits of 10 points are needed, five from each soldier. With a cycle of under two seconds,
    // the fifth shot falls within about 8 seconds, so 10 are enough.
    RunFor(10);
    EXPECT_LE(health->m_Health, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(hud->isLevelfail);
    RunFor(6);
    EXPECT_EQ(failures, 1) << "the soldiers go on firing at a dead player, who dies once";
}

// A soldier that shoots keeps turning to the player while he lives; dead, without a target, or
// facing him already with neither of them moved since, his frames change nothing, so they
// may pass idle.
TEST_F(AttackPlayerScriptTest, AShooterRestsOnceDeadOrWithoutATarget) {
    Arm();
    struct Case {
        const char* what;
        std::function<void(AttackPlayerScript&)> change;
        bool atRest;
    };
    const Case cases[] = {
        {"alive and shooting", [](AttackPlayerScript&) {}, false},
        {"dead", [](AttackPlayerScript& s) { s.dead = true; }, true},
        {"out of health", [](AttackPlayerScript& s) { s.GetComponent<EnemyHealthManager>()->m_Health = 0; }, true},
        {"without a target", [](AttackPlayerScript& s) { s.target.reset(); }, true},
        {"not shooting", [](AttackPlayerScript& s) { s.shoot = false; }, true},
        {"turned to the player, nobody moved since", [](AttackPlayerScript& s) { s.Update(); }, true},
        {"turned, then the player moved", [](AttackPlayerScript& s) {
             // Update turns him to the player first, so the change after it is what ends the rest.
             s.Update();
             s.target->set_position(s.target->position() + Vector3{2.f, 0.f, 0.f});
         }, false},
        {"turned, then turned away by something else", [](AttackPlayerScript& s) {
             s.Update();
             s.transform()->set_rotation(Quat::Euler(0.f, 90.f, 0.f));
         }, false},
        {"turned, then carried off", [](AttackPlayerScript& s) {
             s.Update();
             s.transform()->set_position(s.transform()->position() + Vector3{0.f, 0.f, 5.f});
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AttackPlayerScript* soldier = Soldier(std::string("Shooter ") + c.what, [](AttackPlayerScript& s) { s.shoot = true; });
        // Moves him aside after his first frame, so that the facing he has no longer points at the
        // player and the next Update has something to turn.
        soldier->transform()->set_position({3.f, 0.f, 20.f});
        c.change(*soldier);
        EXPECT_EQ(soldier->AtRest(), c.atRest);
        const Quaternion facing = soldier->transform()->rotation();
        // Runs the frame that AtRest would allow to be skipped: a changed rotation after a true
        // answer would mean that skipping it loses a turn.
        soldier->Update();
        EXPECT_EQ(soldier->transform()->rotation() == facing, c.atRest) << "the frame turns him only when not at rest";
        Object::Destroy(soldier->gameObject());
        Step();
    }
}

class KnifeManTest : public AttackPlayerScriptTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KnifeManTest, AtTheEndOfHisRunHeCutsThenKillsThePlayer) {
    const bool killedDuringTheStab = GetParam();
    Arm();
    AttackPlayerScript* knifeMan = Soldier("KnifeMan", [](AttackPlayerScript& s) {
        s.KnifeMan = true;
        s.canReactAndRun = true;
        s.runAfterReactionTime = 1;
    }, Flight(2.5f));
    EXPECT_TRUE(knifeMan->alreadyInAction) << "a knife man is alerted as he starts";
    RunFor(1.05);
    PathMover* mover = knifeMan->GetComponent<PathMover>();
    ASSERT_TRUE(mover->isMoving());
    double stabBegan = -1, cutAt = -1, killAt = -1;
    mover->pathCompleted.AddListener([&] { stabBegan = Time::time; });
    for (int frame = 0; frame < 800 && killAt < 0; ++frame) {
        // Frames of 1/120 second, about 0.008, keep the measured moments well inside the tolerance
        // of 0.02; 800 of them cover about 6.7 seconds.
        Step(1.0 / 120.0);
        const double sinceStab = stabBegan < 0 ? -1 : Time::time - stabBegan;
        // After 1.2 seconds he has cut, at 0.9, but not yet killed, at 1.6. The call repeats in
        // later frames, which changes nothing, as the dead take no more hits.
        if (killedDuringTheStab && sinceStab > 1.2) knifeMan->GetComponent<EnemyHealthManager>()->ApplyDamage(100, false);
        if (cutAt < 0 && health->m_Health < 100) cutAt = Time::time;
        if (health->m_Health <= 0) killAt = Time::time;
        if (sinceStab > 2.5) break;
    }
    ASSERT_GE(stabBegan, 0) << "he reached the end of his run";
    EXPECT_NEAR(cutAt - stabBegan, 0.9, 0.02);
    if (killedDuringTheStab) {
        EXPECT_FLOAT_EQ(health->m_Health, 90) << "a dead knife man stabs nobody";
        EXPECT_EQ(failures, 0);
    } else {
        EXPECT_NEAR(killAt - stabBegan, 1.6, 0.02);
        // The cut takes 10 and the stab 500, with no stop at zero: 100 - 10 - 500 = -410.
        EXPECT_FLOAT_EQ(health->m_Health, -410);
        EXPECT_EQ(failures, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Stab, KnifeManTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "ShotDuringTheStab" : "LeftAlone";
});

struct FlightCase {
    const char* name;
    int runners;
    bool npc;
    bool missionComplete;
    bool killedBeforeTheRun;
    int failuresExpected;
};

class FlightTest : public AttackPlayerScriptTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(FlightTest, WhoseFlightFailsTheMission) {
    const FlightCase& c = GetParam();
    Arm();
    std::vector<AttackPlayerScript*> runners;
    for (int i = 0; i < c.runners; ++i)
        runners.push_back(Soldier("Runner" + std::to_string(i), [&](AttackPlayerScript& s) {
            s.canReactAndRun = true;
            s.runAfterReactionTime = 0.5f;
            if (c.npc) s.gameObject()->set_tag("NPC");
        }, Flight(1.f)));
    Miss();
    // Falls after the alert but before the half second of reaction has passed, so the run is still
    // pending when he dies.
    if (c.killedBeforeTheRun) runners.front()->GetComponent<EnemyHealthManager>()->ApplyDamage(100, false);
    // Set before the runner reaches the end of his path, to show that a mission already won is not
    // turned into a failure.
    hud->isLevelComplete = c.missionComplete;
    RunFor(3);
    EXPECT_EQ(failures, c.failuresExpected);
    EXPECT_EQ(hud->isLevelfail, c.failuresExpected > 0);
    if (c.killedBeforeTheRun) {
        EXPECT_FALSE(runners.front()->GetComponent<PathMover>()->isMoving());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flights, FlightTest,
    ::testing::Values(FlightCase{"ASoldierGetsAway", 1, false, false, false, 1},
                      FlightCase{"TwoSoldiersGetAway", 2, false, false, false, 1},
                      FlightCase{"AFleeingNonCombatantGetsAway", 1, true, false, false, 0},
                      FlightCase{"ASoldierGetsAwayAfterTheMissionWasWon", 1, false, true, false, 0},
                      FlightCase{"ASoldierKilledBeforeHisRun", 1, false, false, true, 0}),
    [](const ::testing::TestParamInfo<FlightCase>& info) { return info.param.name; });

TEST_F(AttackPlayerScriptTest, OnTheRandomEnemyMissionAFirstPositionHolderOpensFireUnprovoked) {
    Arm(9);
    // Returns a configure function that copies marked, since the parameter is gone by the time
    // Soldier calls it.
    auto holderOfFirstPosition = [](bool marked) {
        return [marked](AttackPlayerScript& s) {
            s.shoot = true;
            s.gameObject()->AddComponent<EnemyTag>()->areFirstPositionHolder = marked;
        };
    };
    AttackPlayerScript* marked = Soldier("Marked", holderOfFirstPosition(true));
    AttackPlayerScript* unmarked = Soldier("Unmarked", holderOfFirstPosition(false));
    // No shot is fired here. One second covers the first shooting cycle but not the second, so a
    // single active shooter leaves 90 and two would leave 80.
    RunFor(1);
    EXPECT_TRUE(marked->alreadyInAction);
    EXPECT_FALSE(unmarked->alreadyInAction);
    EXPECT_FLOAT_EQ(health->m_Health, 90);
}

}  // namespace
}  // namespace deadeye
