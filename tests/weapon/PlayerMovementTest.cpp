// The player's legs: each batch of enemies comes on as he sets out, 2 s later he walks with the
// rifle showing it, his arrival alerts the batch, and the batch's last kill starts the next leg;
// and the second camera that comes on 3 s of real time after start.
#include <gtest/gtest.h>

#include "enemies/AIAlertSystem.h"
#include "enemies/AttackPlayerScript.h"
#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/PathMover.h"
#include "weapon/EnableSecondCam.h"
#include "weapon/PlayerMovement.h"
#include "weapon/WeaponRig.h"

namespace deadeye {
namespace {

// Walks the player through two legs and checks the link between kills, enemy batches, walking and
// alerts. The constructor extends the weapon rig with a path mover, two straight paths of 5 units,
// five sleeping enemies and an arrow, and wakes the movement script once its fields are filled.
// From there a leg is driven by time for the wait and the walk, and by kills reported to the
// mission controller for the start of the next one. The second camera is tested apart, with a
// switch object of its own.
class PlayerMovementTest : public test::WeaponRig {
protected:
    PlayerMovementTest() {
        // Ten enemies remain at the start and the test reports five kills, so the count doesn't
        // reach zero during the walk.
        StartMission(kMission, 10);
        BuildRig();
        mover = player->AddComponent<PathMover>();
        // At 5 units a second a leg of 5 units takes 1 s, so he arrives about 3 s after the leg
        // begins.
        mover->speed = 5;
        mover->orientToPath = false;
        GameObject* object = GameObject::Create("Movement");
        object->SetActive(false);
        movement = object->AddComponent<PlayerMovement>();
        movement->Player = Ref<PathMover>(mover);
        movement->Gun = Ref<GunHanddle>(holder);
        // Running totals, not batch sizes: 3 kills end the first batch, and 2 more make the 5 that
        // end the second.
        movement->EnemyKilled = {3, 5};
        for (float from : {0.f, 5.f}) {
            auto* path = GameObject::Create("Leg")->AddComponent<PathContainer>();
            path->points = {{0.f, 0.f, from}, {0.f, 0.f, from + 5.f}};
            movement->paths.emplace_back(path);
        }
        for (int i = 0; i < 5; ++i) {
            GameObject* enemy = MakeCharacter("Enemy" + std::to_string(i), CivilianType::ENEMEY, 30.f)->gameObject();
            // Switched off before the two scripts are added, so they join a sleeping enemy and it
            // is the movement script that brings them into play.
            enemy->SetActive(false);
            enemy->AddComponent<AIAlertSystem>();
            enemy->AddComponent<AttackPlayerScript>();
            movement->Enemies.emplace_back(enemy);
        }
        arrow = GameObject::Create("Arrow");
        arrow->SetActive(false);
        // The second leg has an empty arrow slot, which the script has to cope with.
        movement->Arrows = {Ref<GameObject>(arrow), Ref<GameObject>()};
        object->SetActive(true);
        Step();
    }

    bool Active(int enemy) const { return movement->Enemies[static_cast<std::size_t>(enemy)]->activeSelf(); }
    bool Alerted(int enemy) const {
        return movement->Enemies[static_cast<std::size_t>(enemy)]->GetComponent<AttackPlayerScript>()->alreadyInAction;
    }
    float Z() const { return player->transform()->position().z; }
    bool Walking() const { return animator->GetBool("Walk"); }

    PathMover* mover = nullptr;
    PlayerMovement* movement = nullptr;
    GameObject* arrow = nullptr;
};

TEST_F(PlayerMovementTest, ThePlayerWalksALegPerBatchAndHisArrivalAlertsTheBatch) {
    struct Leg {
        int firstEnemy, endEnemy;  // the batch switched on for this leg
        float endZ;
    };
    for (const Leg leg : {Leg{0, 3, 5.f}, Leg{3, 5, 10.f}}) {
        SCOPED_TRACE(leg.firstEnemy);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(Active(k), k < leg.endEnemy) << "enemy " << k;
        RunFor(1.9);
        EXPECT_FALSE(mover->isMoving()) << "2 s pass before he sets out";
        EXPECT_FALSE(Walking());
        RunFor(0.3);
        EXPECT_TRUE(mover->isMoving());
        EXPECT_TRUE(Walking());
        EXPECT_FALSE(Alerted(leg.firstEnemy));
        // 1.9 + 0.3 + 1.2 = 3.4 s, past the 2 s wait and the 1 s walk.
        RunFor(1.2);
        EXPECT_NEAR(Z(), leg.endZ, 1e-3f);
        EXPECT_FALSE(mover->enabled());
        EXPECT_FALSE(Walking());
        for (int k = leg.firstEnemy; k < leg.endEnemy; ++k) EXPECT_TRUE(Alerted(k)) << "enemy " << k;
        for (int k = leg.endEnemy; k < 5; ++k) EXPECT_FALSE(Active(k)) << "enemy " << k;
        // One call a kill: three in the first round, two in the second. The frame after them lets
        // the next batch appear before the loop checks it.
        for (int k = leg.firstEnemy; k < leg.endEnemy; ++k) game->OnEliminatenemies();
        Step();
    }
    EXPECT_TRUE(arrow->activeSelf());
    RunFor(3);
    EXPECT_NEAR(Z(), 10.f, 1e-3f) << "after the last leg nothing more happens";
    // The index has moved past both legs, one step beyond the last valid one.
    EXPECT_EQ(movement->index, 2);
}

TEST_F(PlayerMovementTest, TheSecondCameraComesOnAfterThreeSecondsOfRealTimeEvenWhenTheGameIsFrozen) {
    GameObject* cam = GameObject::Create("SecondCam");
    cam->SetActive(false);
    GameObject* object = GameObject::Create("SecondCamSwitch");
    // Kept inactive until the camera is assigned, so the script doesn't start with an empty
    // reference.
    object->SetActive(false);
    object->AddComponent<EnableSecondCam>()->cam = Ref<GameObject>(cam);
    object->SetActive(true);
    // With game time stopped, only a wait in real time can end; the checks fall at 2.9 s and 3.1
    // s.
    Time::timeScale = 0;
    RunFor(2.9);
    EXPECT_FALSE(cam->activeSelf());
    RunFor(0.2);
    EXPECT_TRUE(cam->activeSelf());
}

}  // namespace
}  // namespace deadeye
