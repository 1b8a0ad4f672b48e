// The bot's mission tactics on small scenes: the bomb vest's moment, the hostage taker with
// captives left, and the gunners whose shot is still to come.
#include <gtest/gtest.h>

#include <string>

#include "app/bot/BlastLook.h"
#include "app/bot/GunnerTactic.h"
#include "app/bot/HostageTakerTactic.h"
#include "app/bot/VestTactic.h"
#include "enemies/EnemyHealthManager.h"
#include "enemies/LaserGunEnemy.h"
#include "enemies/Mission2EnemyBehaviour.h"
#include "enemies/RocketEnemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestWorld.h"
#include "weapon/BarrelExplosionScript.h"

namespace deadeye::test {
namespace {

// Builds a few characters by hand in an empty test world, puts them in a chosen state and asks a
// tactic for its verdict. The vest tactic is asked which part to aim at and whom it may shoot, the
// other two which enemy is urgent. The last test covers BlastLook, which keeps a blast's result
// until NewLook() is called. State is changed directly through fields and ApplyDamage, so no bot
// plays here.
class MissionTacticsTest : public TestWorld {
protected:
    // The health component sits on the root and the collider on a child named Body. Captives get
    // the tag Enemy as well, so only civilianType tells the two sides apart.
    EnemyHealthManager* Character(const std::string& name, CivilianType kind, const Vector3& at) {
        GameObject* object = GameObject::Create(name);
        object->transform()->set_position(at);
        auto* health = object->AddComponent<EnemyHealthManager>();
        health->civilianType = kind;
        health->health = 100;
        GameObject* body = GameObject::Create("Body", object->transform());
        body->set_tag("Enemy");
        body->AddComponent<BoxCollider>()->set_size({0.4f, 1.8f, 0.3f});
        return health;
    }

    // A wearer 30 units ahead whose vest blasts 4 units around.
    EnemyHealthManager* Wearer() {
        EnemyHealthManager* wearer = Character("Bomber", CivilianType::ENEMEY, {0.f, 0.f, 30.f});
        GameObject* vest = GameObject::Create("Vest", wearer->transform());
        vest->set_tag("Enemy");
        vestCollider = vest->AddComponent<BoxCollider>();
        vest->AddComponent<BarrelExplosionScript>()->radius = 4;
        return wearer;
    }

    // Set by the latest Wearer() call. It points at a destroyed object once that wearer is gone,
    // so compare it only within the same case.
    BoxCollider* vestCollider = nullptr;
};

TEST_F(MissionTacticsTest, TheVestIsStruckOnlyWhenItsWearerIsTheLastEnemyAndNoCaptiveIsInTheBlast) {
    struct Case {
        const char* name;
        bool guardAlive;
        float captiveDistance;  // from the wearer
        bool captiveAlive;
        bool vestStruck;
    };
    // Each refusal has one cause. In the first case the captive is 20 units off, outside the blast
    // of 4, so the living guard alone forbids the shot; in the third the guard is dead, so the
    // captive at 2 units does. The guard stands 10 units from the wearer, where the blast would
    // not reach him.
    const Case cases[] = {
        {"a guard still stands", true, 20.f, true, false},
        {"the wearer is the last, the captive far off", false, 20.f, true, true},
        {"the captive stands in the blast", false, 2.f, true, false},
        {"a dead captive in the blast", false, 2.f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyHealthManager* wearer = Wearer();
        EnemyHealthManager* guard = Character("Guard", CivilianType::ENEMEY, {10.f, 0.f, 30.f});
        EnemyHealthManager* captive = Character("Captive", CivilianType::LOCAL, {c.captiveDistance, 0.f, 30.f});
        Step();
        if (!c.guardAlive) guard->ApplyDamage(100, false);
        if (!c.captiveAlive) captive->ApplyDamage(100, false);
        // Made afresh after the deaths, because a look keeps the results it has already worked
        // out.
        BlastLook blasts;
        VestTactic tactic(blasts);
        // A null answer means that the tactic prefers no part.
        EXPECT_EQ(tactic.PreferredPart({0.f, 1.6f, 0.f}, {0.f, 0.f, 1.f}), c.vestStruck ? vestCollider : nullptr);
        EXPECT_FALSE(tactic.MayShoot(*wearer)) << "never the wearer himself";
        EXPECT_TRUE(tactic.MayShoot(*guard));
        for (GameObject* object : {wearer->gameObject(), guard->gameObject(), captive->gameObject()})
            Object::Destroy(object);
        // Steps a frame after destroying the three, so that the next case counts its own
        // characters and not these.
        Step();
    }
}

TEST_F(MissionTacticsTest, AHostageTakerIsUrgentWhileACaptiveLivesAndHisShotsKill) {
    EnemyHealthManager* captive = Character("Captive", CivilianType::LOCAL, {2.f, 0.f, 20.f});
    EnemyHealthManager* takerHealth = Character("Taker", CivilianType::ENEMEY, {0.f, 0.f, 20.f});
    auto* taker = takerHealth->gameObject()->AddComponent<Mission2EnemyBehaviour>();
    taker->canShoot = true;
    taker->canDamage = true;
    taker->allEnemyTarget.emplace_back(captive->transform());
    EnemyHealthManager* guard = Character("Guard", CivilianType::ENEMEY, {10.f, 0.f, 30.f});
    Step();
    HostageTakerTactic tactic;
    EXPECT_TRUE(tactic.Urgent(*takerHealth));
    EXPECT_FALSE(tactic.Urgent(*guard));
    // Only this flag changes between the two checks, and it is set back before the captive dies,
    // so that the last refusal comes from the death alone.
    taker->canDamage = false;
    EXPECT_FALSE(tactic.Urgent(*takerHealth)) << "one who only aims can wait";
    taker->canDamage = true;
    captive->ApplyDamage(100, false);
    EXPECT_FALSE(tactic.Urgent(*takerHealth)) << "nobody left to save";
}

TEST_F(MissionTacticsTest, AGunnerIsUrgentFromHisAlertUntilHisShotIsOnItsWay) {
    EnemyHealthManager* laserGunner = Character("LaserGunner", CivilianType::ENEMEY, {0.f, 0.f, 40.f});
    auto* laser = laserGunner->gameObject()->AddComponent<LaserGunEnemy>();
    laser->Laser = GameObject::Create("Laser", laserGunner->transform());
    // The tactic's verdict turns on whether the weapon's object is active, so both shots start
    // switched off.
    laser->Laser->SetActive(false);
    EnemyHealthManager* rocketGunner = Character("RocketGunner", CivilianType::ENEMEY, {10.f, 0.f, 40.f});
    auto* rocket = rocketGunner->gameObject()->AddComponent<RocketEnemy>();
    rocket->Rocket = GameObject::Create("Rocket");
    rocket->Rocket->SetActive(false);
    Step();
    GunnerTactic tactic;
    EXPECT_FALSE(tactic.Urgent(*laserGunner)) << "not yet alerted";
    laser->StartFiring();
    EXPECT_TRUE(tactic.Urgent(*laserGunner));
    // Unlike the laser gunner, he is urgent without a StartFiring call; his inactive rocket is
    // enough.
    EXPECT_TRUE(tactic.Urgent(*rocketGunner)) << "his rocket is still to come";
    rocket->Rocket->SetActive(true);
    EXPECT_FALSE(tactic.Urgent(*rocketGunner)) << "killing him no longer stops it";
}

// The tactics share one look at each blast: asked again within a look, the same answer; a
// new look finds the scene as it is now.
TEST_F(MissionTacticsTest, ABlastIsWorkedOutOnceALookAndAfreshInTheNext) {
    GameObject* barrel = GameObject::Create("Barrel");
    barrel->transform()->set_position({0.f, 0.f, 30.f});
    barrel->AddComponent<BoxCollider>();
    auto* explosive = barrel->AddComponent<BarrelExplosionScript>();
    explosive->radius = 4;
    // 20 units from the barrel, well outside its radius of 4.
    EnemyHealthManager* guard = Character("Guard", CivilianType::ENEMEY, {20.f, 0.f, 30.f});
    Step();
    BlastLook blasts;
    const BlastReach& first = blasts.Of(*explosive);
    EXPECT_FALSE(first.Reaches(*guard));
    // Now 1 unit from the barrel and inside the radius, yet the current look must go on answering
    // as before.
    guard->transform()->set_position({1.f, 0.f, 30.f});
    Step();
    // Comparing addresses shows that the stored result is handed out again and not an equal one
    // worked out anew.
    EXPECT_EQ(&blasts.Of(*explosive), &first) << "the same look";
    EXPECT_FALSE(blasts.Of(*explosive).Reaches(*guard)) << "the scene as the look found it";
    // The reference taken from the old look is not used past this point.
    blasts.NewLook();
    EXPECT_TRUE(blasts.Of(*explosive).Reaches(*guard)) << "a new look sees him by the barrel";
    EXPECT_EQ(blasts.Of(*explosive).part(), barrel->GetComponent<BoxCollider>());
}

}  // namespace
}  // namespace deadeye::test
