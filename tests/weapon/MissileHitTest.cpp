// The rocket impact: the blast shows and throws the listed bodies 2.25 s after its handler,
// and the player dies 2.5 s after that, both in game time.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"
#include "weapon/MissileHit.h"
#include "weapon/PlayerHealthManager.h"

namespace deadeye::test {
namespace {

// Plays the rocket impact against a small scene and checks it just before and just after each
// expected moment. The constructor builds a player, a rocket with a hidden explosion and two
// listed colliders, one with a body and one without. Each test calls the handler once and lets
// RunFor move the clock. The destructor puts back the time scale and the shared player reference,
// which would otherwise outlive the scene.
class MissileHitTest : public TestWorld {
protected:
    MissileHitTest() {
        player = GameObject::Create("Player")->AddComponent<PlayerHealthManager>();
        GameObject* rocket = GameObject::Create("Rocket");
        hit = rocket->AddComponent<MissileHit>();
        hit->Explosion = GameObject::Create("Explosion", rocket->transform());
        hit->Explosion->SetActive(false);
        // A crate beside the impact, held still until the blast, and scenery without a body.
        GameObject* crate = GameObject::Create("Crate");
        crate->transform()->set_position({1.5f, 0.f, 0.f});
        hit->cols.emplace_back(crate->AddComponent<BoxCollider>());
        crateBody = crate->AddComponent<Rigidbody>();
        // Kinematic at first, so its release shows that the blast did it; with gravity off, the
        // upward speed checked later comes from the throw alone.
        crateBody->set_isKinematic(true);
        crateBody->set_useGravity(false);
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->set_position({-1.5f, 0.f, 0.f});
        hit->cols.emplace_back(wall->AddComponent<BoxCollider>());
        Step();
    }
    ~MissileHitTest() override {
        Time::timeScale = 1;
        PlayerHealthManager::ins.reset();
    }

    PlayerHealthManager* player = nullptr;
    MissileHit* hit = nullptr;
    Rigidbody* crateBody = nullptr;
};

TEST_F(MissileHitTest, TheBlastThrowsTheBodiesAndThePlayerDies4Point75SecondsAfterTheHandler) {
    EXPECT_FLOAT_EQ(hit->explosionForce, 50);
    EXPECT_FLOAT_EQ(hit->explosionRadius, 4);
    EXPECT_FLOAT_EQ(hit->explosionUpward, 0.4f);
    hit->EnableExplosionHandler();
    RunFor(2.2);
    EXPECT_FALSE(hit->Explosion->activeSelf());
    EXPECT_TRUE(crateBody->isKinematic());
    RunFor(0.1);
    EXPECT_TRUE(hit->Explosion->activeSelf());
    EXPECT_FALSE(crateBody->isKinematic());
    RunFor(0.1);
    EXPECT_GT(crateBody->velocity().x, 0.f) << "thrown away from the impact";
    EXPECT_GT(crateBody->velocity().y, 0.f) << "and lifted";
    // 2.2 + 0.1 + 0.1 + 2.3 = 4.7 s, just short of 4.75; the next 0.1 s crosses it.
    RunFor(2.3);
    EXPECT_FLOAT_EQ(player->m_Health, 100);
    RunFor(0.1);
    EXPECT_LE(player->m_Health, 0);
}

TEST_F(MissileHitTest, APausedGameHoldsTheImpact) {
    hit->EnableExplosionHandler();
    RunFor(1);
    Time::timeScale = 0;
    RunFor(10);
    EXPECT_FALSE(hit->Explosion->activeSelf());
    Time::timeScale = 1;
    // The 10 s at scale 0 add nothing, so this makes 1 + 3.65 = 4.65 s of game time, and 0.2 s
    // more passes 4.75.
    RunFor(3.65);
    EXPECT_FLOAT_EQ(player->m_Health, 100);
    RunFor(0.2);
    EXPECT_LE(player->m_Health, 0);
}

}  // namespace
}  // namespace deadeye::test
