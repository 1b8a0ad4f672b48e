// The barrel's watch over its enemies: shot one by one they lose the mission and the other
// soldiers react; blown up with the barrel they change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/AttackPlayerScript.h"
#include "enemies/EnemyHealthManager.h"
#include "mission/LevelHandlerGamePlay.h"
#include "mission/MissionFixture.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "weapon/BarrelExplosionScript.h"
#include "weapon/BarrelManger.h"
#include "weapon/SetShown.h"

namespace deadeye {
namespace {

// Kills soldiers by single shots or by the barrel's blast and checks what becomes of the barrel's
// enemyCount and of the mission. SetUp ties the deaths of three soldiers to DecreaseEnemyCount,
// which lowers the count and fails the mission on the step that reaches zero. The fourth soldier
// is not tied to it and stands out of the blast, so he shows how the others react.
constexpr int kBarrelMission = 2;

class BarrelMangerTest : public test::MissionFixture {
protected:
    // Mission 2 with a barrel watching three soldiers beside it and one more soldier far away.
    void SetUp() override {
        StartMission(kBarrelMission, 4);
        GameObject* barrelObject = GameObject::Create("Barrel");
        barrelObject->AddComponent<BoxCollider>();
        barrel = barrelObject->AddComponent<BarrelExplosionScript>();
        barrel->radius = 4;
        // Has to equal the number of soldiers tied to the manager below, or the loss would come
        // too early or not at all.
        barrel->enemyCount = 3;
        manager = barrelObject->AddComponent<BarrelManger>();
        manager->Barrel = Ref<BarrelExplosionScript>(barrel);
        auto* level = game->allLevelsData[kBarrelMission]->AddComponent<LevelHandlerGamePlay>();
        for (int i = 0; i < 4; ++i) {
            const bool watched = i < 3;
            GameObject* soldier = GameObject::Create("Soldier" + std::to_string(i));
            // The watched three stand at x -1, 0 and 1 with z 2, at most about 2.2 m from the
            // barrel and inside its radius of 4; the last is 40 m away.
            soldier->transform()->set_position(watched ? Vector3{static_cast<float>(i) - 1.f, 0.f, 2.f} : Vector3{40.f, 0.f, 0.f});
            soldier->set_tag("Enemy");
            soldier->AddComponent<BoxCollider>();
            auto* health = soldier->AddComponent<EnemyHealthManager>();
            health->health = 100;
            // Must be added to each watched soldier, as the manager learns of a death only through
            // this event.
            if (watched) health->ondeath.AddListener(manager, &BarrelManger::DecreaseEnemyCount);
            soldiers.push_back(soldier->AddComponent<AttackPlayerScript>());
            level->enemies.push_back(soldier);
        }
        Step();
    }

    EnemyHealthManager* Health(int soldier) const { return soldiers[soldier]->GetComponent<EnemyHealthManager>(); }

    BarrelExplosionScript* barrel = nullptr;
    BarrelManger* manager = nullptr;
    std::vector<AttackPlayerScript*> soldiers;
};

TEST_F(BarrelMangerTest, ShootingTheBarrelsEnemiesOneByOneLosesTheMissionAndTheOthersReact) {
    // Shown first, so that finding the panel hidden later proves the failure hid it.
    SetShown(hud->gpPanel, true);
    Health(0)->ApplyDamage(100, false);
    Health(1)->ApplyDamage(100, true);
    EXPECT_EQ(barrel->enemyCount, 1);
    EXPECT_FALSE(hud->isLevelfail) << "not before the last of them";
    EXPECT_FALSE(Reported("FL"));

    Health(2)->ApplyDamage(100, false);
    // The third death takes the count from 1 to 0, and the checks below hold at once, with no
    // frame in between; only the fail panel needs the wait that follows.
    EXPECT_EQ(barrel->enemyCount, 0);
    EXPECT_TRUE(hud->isLevelfail);
    EXPECT_FALSE(hud->gpPanel->activeSelf());
    EXPECT_TRUE(Reported("FL")) << "the failure flow runs";
    EXPECT_TRUE(game->isCompleted) << "the rifle answers no more";
    EXPECT_TRUE(soldiers[3]->canNotRunitAgain) << "the soldier still standing reacts";
    RunFor(3);
    EXPECT_TRUE(hud->levelFail->activeSelf());
}

TEST_F(BarrelMangerTest, EnemiesKilledByTheirBarrelsBlastLoseNothing) {
    barrel->DoAction();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Health(i)->isDead());
    EXPECT_FALSE(Health(3)->isDead());
    // The same listeners are attached as in the test above, so an unchanged 3 shows that deaths in
    // the blast are told apart from shots.
    EXPECT_EQ(barrel->enemyCount, 3) << "the blast's deaths are not counted down";
    EXPECT_FALSE(hud->isLevelfail);
    EXPECT_FALSE(Reported("FL"));
    EXPECT_FALSE(soldiers[3]->canNotRunitAgain);
}

TEST_F(BarrelMangerTest, ReportsPastZeroChangeNothing) {
    barrel->enemyCount = 1;
    // Called directly, without a death: 1 becomes 0 and the failure is reported.
    manager->DecreaseEnemyCount();
    ASSERT_TRUE(Reported("FL"));
    // Cleared so that the check at the end sees only what the second call reports.
    reports.clear();
    manager->DecreaseEnemyCount();
    // The count is not held at zero, so a test for zero or less would fail the mission again here.
    EXPECT_EQ(barrel->enemyCount, -1);
    EXPECT_FALSE(Reported("FL")) << "the failure happens only on the step that reaches zero";
}

}  // namespace
}  // namespace deadeye
