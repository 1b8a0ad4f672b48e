// The laser gunner: the beam shows at the alert and the player is grazed at the shoot time
// and killed a second later, unless the gunner dies first.
#include <gtest/gtest.h>

#include "enemies/EnemyHealthManager.h"
#include "enemies/LaserGunEnemy.h"
#include "platform/core/GameObject.h"
#include "support/TestWorld.h"
#include "weapon/PlayerHealthManager.h"

namespace deadeye::test {
namespace {

constexpr float kShootTime = 3;

class LaserGunEnemyTest : public TestWorld {
protected:
    LaserGunEnemyTest() {
        player = GameObject::Create("Player")->AddComponent<PlayerHealthManager>();
        Step();
    }
    ~LaserGunEnemyTest() override { PlayerHealthManager::ins.reset(); }

    // A started gunner with its beam off.
    LaserGunEnemy* Gunner() {
        GameObject* gunner = GameObject::Create("Gunner");
        gunner->AddComponent<EnemyHealthManager>()->health = 100;
        auto* laser = gunner->AddComponent<LaserGunEnemy>();
        laser->ShootTime = kShootTime;
        laser->Laser = GameObject::Create("Laser", gunner->transform());
        laser->Laser->SetActive(false);
        Step();
        return laser;
    }

    PlayerHealthManager* player = nullptr;
};

TEST_F(LaserGunEnemyTest, TheBeamGrazesThePlayerAtTheShootTimeAndKillsHimASecondLater) {
    LaserGunEnemy* laser = Gunner();
    laser->StartFiring();
    EXPECT_TRUE(laser->Laser->activeSelf());
    RunFor(kShootTime - 0.05);
    EXPECT_FLOAT_EQ(player->m_Health, 100);
    RunFor(0.1);
    EXPECT_FLOAT_EQ(player->m_Health, 90);
    RunFor(0.9);
    EXPECT_FLOAT_EQ(player->m_Health, 90);
    RunFor(0.1);
    EXPECT_LE(player->m_Health, 0);
}

TEST_F(LaserGunEnemyTest, AGunnerKilledBeforeTheShootTimeNeverHurtsThePlayer) {
    struct Case {
        double killedAfter;  // seconds after the alert
        float health;        // the player's health at the end
    };
    // Killed between the graze and the kill, the graze stays.
    for (const Case c : {Case{0.5, 100}, Case{kShootTime - 0.1, 100}, Case{kShootTime + 0.5, 90}}) {
        SCOPED_TRACE(c.killedAfter);
        player->m_Health = 100;
        LaserGunEnemy* laser = Gunner();
        const Ref<GameObject> beam = laser->Laser;
        laser->StartFiring();
        RunFor(c.killedAfter);
        laser->GetComponent<EnemyHealthManager>()->ApplyDamage(100, false);
        EXPECT_FALSE(beam->activeSelf());
        RunFor(2 * kShootTime);
        EXPECT_FLOAT_EQ(player->m_Health, c.health);
    }
}

TEST_F(LaserGunEnemyTest, EachAlertStartsItsOwnCountdownAndTheFirstOneDecides) {
    LaserGunEnemy* laser = Gunner();
    laser->StartFiring();
    RunFor(1);
    laser->StartFiring();
    RunFor(kShootTime - 1 + 0.05);
    EXPECT_FLOAT_EQ(player->m_Health, 90) << "the first alert's graze";
    RunFor(1);
    EXPECT_LE(player->m_Health, 0) << "the first alert's kill";
}

}  // namespace
}  // namespace deadeye::test
