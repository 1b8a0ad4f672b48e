// Enemy health: who can be hurt, when a character dies, how the death is played and what the
// mission controller is told.
#include <gtest/gtest.h>

#include "enemies/EnemyHealthManager.h"
#include "enemies/EnemyTag.h"
#include "enemies/LaserGunEnemy.h"
#include "mission/GameManager.h"
#include "mission/GamePlayUIHandler.h"
#include "mission/LevelHandlerGamePlay.h"
#include "platform/RagdollTestRig.h"
#include "platform/animation/Animator.h"
#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/MoveAnimator.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/kits/tween/Tween.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace deadeye::test {
namespace {

// Damages characters of several kinds and checks what follows: health left, deaths signalled, the
// way the death is played, and the counts and flags on the mission controller and the display.
// SetUp starts the controller and the display before a test makes its characters. The Character
// helper makes a started one and adds its death signals to the shared deaths count, while
// PlayMission picks the mission whose rules apply. Tests that try several cases in a row reset the
// shared values they compare.
class EnemyHealthTest : public TestWorld {
protected:
    void SetUp() override {
        GameObject* controller = GameObject::Create("GameManager");
        game = controller->AddComponent<GameManager>();
        game->istesting = true;
        game->levelNo = 0;
        ui = GameObject::Create("UI")->AddComponent<GamePlayUIHandler>();
        Step();
    }

    // A started character of the given kind and starting health, counting its deaths.
    EnemyHealthManager* Character(CivilianType kind, int health = 100, const std::string& name = "Character") {
        GameObject* object = GameObject::Create(name);
        auto* ehm = object->AddComponent<EnemyHealthManager>();
        ehm->civilianType = kind;
        // Given before the Step, because the manager copies health into m_Health when it starts.
        ehm->health = health;
        ehm->ondeath.AddListener([this] { ++deaths; });
        Step();
        return ehm;
    }

    // Moves the index alone, without loading a scene, so tests can change missions between two
    // deaths.
    void PlayMission(int index) { game->levelNo = index; }

    GameManager* game = nullptr;
    GamePlayUIHandler* ui = nullptr;
    int deaths = 0;
};

TEST_F(EnemyHealthTest, StartingHealthIsTakenBeforeTheFirstFrame) {
    auto* ehm = Character(CivilianType::ENEMEY, 250);
    EXPECT_EQ(ehm->m_Health, 250);
}

TEST_F(EnemyHealthTest, ImmuneCharacterIgnoresEveryHit) {
    auto* ehm = Character(CivilianType::Other);
    ehm->ApplyDamage(1000, true);
    EXPECT_EQ(ehm->m_Health, 100);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(game->totalHeadShotsTaken, 0);
}

TEST_F(EnemyHealthTest, HealthLeftAfterLethalHits) {
    struct Case { int health, damage, left; bool dead; };
    for (const Case c : {Case{100, 100, 0, true}, Case{100, 1000, -900, true}, Case{250, 100, 150, false},
                         Case{100, 0, 100, false}, Case{1, 1, 0, true}}) {
        deaths = 0;
        // A car's death is neither a kill nor a failure, so the cases do not touch the mission's
        // result.
        auto* ehm = Character(CivilianType::CAR, c.health);
        ehm->ApplyDamage(c.damage, false);
        // Health is not held at zero: a hit of 1000 on 100 leaves -900.
        EXPECT_EQ(ehm->m_Health, c.left) << c.health << " hit for " << c.damage;
        EXPECT_EQ(deaths, c.dead ? 1 : 0) << c.health << " hit for " << c.damage;
    }
}

TEST_F(EnemyHealthTest, HeadShotCountsOnlyWhenItKills) {
    auto* ehm = Character(CivilianType::ENEMEY, 200);
    // From 200, the two head shots take 0 and 100 and leave 100; the body shot brings it to 0, and
    // the last head shot meets a dead character.
    ehm->ApplyDamage(0, true);
    ehm->ApplyDamage(100, true);
    EXPECT_EQ(game->totalHeadShotsTaken, 0) << "a head shot that does not kill counts nothing";
    ehm->ApplyDamage(100, false);
    ehm->ApplyDamage(100, true);
    EXPECT_EQ(game->totalHeadShotsTaken, 0) << "the body shot killed it; the dead take no more hits";

    auto* second = Character(CivilianType::ENEMEY, 100);
    second->ApplyDamage(100, true);
    EXPECT_EQ(game->totalHeadShotsTaken, 1);
}

TEST_F(EnemyHealthTest, DeadCharacterIsNeverHurtOrReportedTwice) {
    auto* ehm = Character(CivilianType::ENEMEY);
    ehm->ApplyDamage(100, true);
    const int killsAfterFirst = game->killedEnmey;
    ehm->ApplyDamage(100, true);
    ehm->ApplyDamage(1000, false);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(ehm->m_Health, 0);
    EXPECT_EQ(game->killedEnmey, killsAfterFirst);
    EXPECT_EQ(game->totalHeadShotsTaken, 1);
}

TEST_F(EnemyHealthTest, DeathIsReportedByKind) {
    struct Case { CivilianType kind; int kills; bool fails; };
    for (const Case c : {Case{CivilianType::ENEMEY, 1, false}, Case{CivilianType::LOCAL, 0, true},
                         Case{CivilianType::CAR, 0, false}, Case{CivilianType::Helper, 0, false}}) {
        // A civilian's death leaves isLevelfail and isCompleted set, so without these resets it
        // would spoil the car and helper cases after it.
        game->killedEnmey = 0;
        game->currentRemaingEnemies = 5;
        ui->isLevelfail = false;
        game->isCompleted = false;
        deaths = 0;
        auto* ehm = Character(c.kind);
        ehm->ApplyDamage(100, false);
        EXPECT_EQ(deaths, 1) << static_cast<int>(c.kind);
        EXPECT_EQ(game->killedEnmey, c.kills) << static_cast<int>(c.kind);
        EXPECT_EQ(game->currentRemaingEnemies, 5 - c.kills) << static_cast<int>(c.kind);
        EXPECT_EQ(ui->isLevelfail, c.fails) << static_cast<int>(c.kind);
        EXPECT_EQ(game->isCompleted, c.fails) << "a civilian's death ends the mission as failed";
    }
}

TEST_F(EnemyHealthTest, BarrelMissionLastEnemyIsNotReported) {
    struct Case { int mission; bool barrelFlag; int kills; };
    // Both conditions are needed for silence: mission 2 without the flag and mission 1 with it
    // each count the kill. The death itself is signalled in either case.
    for (const Case c : {Case{2, true, 0}, Case{2, false, 1}, Case{1, true, 1}}) {
        PlayMission(c.mission);
        game->isBarrellevellastEnemy = c.barrelFlag;
        game->killedEnmey = 0;
        game->currentRemaingEnemies = 3;
        deaths = 0;
        Character(CivilianType::ENEMEY)->ApplyDamage(100, false);
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(game->killedEnmey, c.kills) << "mission " << c.mission << " flag " << c.barrelFlag;
    }
}

TEST_F(EnemyHealthTest, DirectDeathKeepsHealthAndCanBeReportedLater) {
    auto* ehm = Character(CivilianType::ENEMEY);
    // The true argument keeps the kill from the mission controller. Health stays at 100, so the
    // character still counts as living for ApplyDamage, and the next hit kills it again with a
    // report and a second death signal.
    ehm->Death(true);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(ehm->m_Health, 100);
    EXPECT_EQ(game->killedEnmey, 0) << "killed outright without a report";
    ehm->ApplyDamage(100, false);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(game->killedEnmey, 1);
}

TEST_F(EnemyHealthTest, CorpseStaysUnlessDestroyOnKill) {
    auto* stays = Character(CivilianType::ENEMEY, 100, "Stays");
    auto* goes = Character(CivilianType::ENEMEY, 100, "Goes");
    goes->destroyOnKill = true;
    // Refs, because the plain pointers to a destroyed object cannot tell that it is gone.
    Ref<GameObject> staying = stays->gameObject();
    Ref<GameObject> going = goes->gameObject();
    stays->ApplyDamage(100, false);
    goes->ApplyDamage(100, false);
    // The checks at 3.8 and 4.2 seconds bracket the removal at 4.
    RunFor(3.8);
    EXPECT_TRUE(going) << "removed 4 s after death, not before";
    RunFor(0.4);
    EXPECT_FALSE(going);
    RunFor(10.0);
    EXPECT_TRUE(staying);
}

TEST_F(EnemyHealthTest, DeathPlaysRagdollElseAnimatorElseFalling) {
    // Ragdoll first: the animator is switched off and never triggered.
    RagdollRig rig = MakeRagdollRig("Ragdolled", {0.f, 0.f, 0.f});
    // Has both a ragdoll and an animator, so that the test shows which of them wins.
    auto* riggedAnimator = rig.root->AddComponent<Animator>();
    auto* rigged = rig.root->AddComponent<EnemyHealthManager>();
    // Animator only.
    GameObject* animated = GameObject::Create("Animated");
    auto* animator = animated->AddComponent<Animator>();
    auto* animatedHealth = animated->AddComponent<EnemyHealthManager>();
    // Rigid body only, hanging still until it dies.
    GameObject* hanging = GameObject::Create("Hanging");
    auto* body = hanging->AddComponent<Rigidbody>();
    // Gravity starts off, so finding it on after the hit shows that the death turned it on.
    body->set_useGravity(false);
    auto* hangingHealth = hanging->AddComponent<EnemyHealthManager>();
    Step();

    for (EnemyHealthManager* ehm : {rigged, animatedHealth, hangingHealth}) ehm->ApplyDamage(100, false);
    EXPECT_TRUE(rig.ragdoll->isRagdoll());
    EXPECT_FALSE(riggedAnimator->enabled());
    EXPECT_FALSE(riggedAnimator->GetBool("Death"));
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(animator->GetBool("Death"));
    EXPECT_TRUE(body->useGravity());
}

TEST_F(EnemyHealthTest, DeathStopsTheCharacterMoving) {
    GameObject* path = GameObject::Create("Path");
    auto* container = path->AddComponent<PathContainer>();
    // At speed 2 the path of 100 units takes 50 seconds, so the walker is still under way when he
    // dies and cannot stop by having arrived.
    container->points = {Vector3(0.f), Vector3(0.f, 0.f, 100.f)};
    GameObject* walker = GameObject::Create("Walker");
    auto* mover = walker->AddComponent<PathMover>();
    mover->pathContainer = container;
    mover->speed = 2.f;
    mover->onStart = true;
    walker->AddComponent<Animator>();
    auto* walkAnimation = walker->AddComponent<MoveAnimator>();
    auto* ehm = walker->AddComponent<EnemyHealthManager>();
    auto* tweened = GameObject::Create("Tweened");
    auto* turret = tweened->AddComponent<EnemyHealthManager>();
    // The tween lasts 2 seconds and the death comes at 0.5, so one second later it would still be
    // rising had it not ended.
    Tween::Move(tweened->transform(), Vector3(0.f, 10.f, 0.f), 2.f);
    RunFor(0.5);
    // The test sets neither field; the health manager has found both components on its own object.
    ASSERT_EQ(ehm->spline.get(), mover);
    ASSERT_EQ(ehm->m_moveAnimator.get(), walkAnimation);
    ASSERT_TRUE(mover->isMoving());

    ehm->ApplyDamage(100, false);
    turret->ApplyDamage(100, false);
    // Taken right after the hits, so any movement in the following second shows.
    const Vector3 walkerAt = walker->transform()->position();
    const Vector3 turretAt = tweened->transform()->position();
    RunFor(1.0);
    EXPECT_FALSE(mover->isMoving());
    EXPECT_FALSE(walkAnimation->enabled());
    EXPECT_EQ(walker->transform()->position(), walkerAt);
    EXPECT_EQ(tweened->transform()->position(), turretAt) << "tweens on a dead character end";
}

TEST_F(EnemyHealthTest, LaserGoesOutWithTheGunner) {
    GameObject* gunner = GameObject::Create("Gunner");
    GameObject* beam = GameObject::Create("Beam", gunner->transform());
    auto* laser = gunner->AddComponent<LaserGunEnemy>();
    laser->Laser = beam;
    auto* ehm = gunner->AddComponent<EnemyHealthManager>();
    Step();
    ehm->ApplyDamage(50, false);
    EXPECT_TRUE(beam->activeSelf()) << "a wound leaves the beam on";
    ehm->ApplyDamage(50, false);
    // The beam has to be out before any frame passes; the component's removal is checked after a
    // Step.
    EXPECT_FALSE(beam->activeSelf());
    Step();
    EXPECT_EQ(gunner->GetComponent<LaserGunEnemy>(), nullptr);
}

TEST_F(EnemyHealthTest, RescuedPartnerReactsToEveryDeathOnTheRescueMission) {
    std::vector<Ref<GameObject>> roots;
    // Four roots, so that index 3 has an entry; the mission number picks the root whose handler
    // lists the partners.
    for (int i = 0; i < 4; ++i) roots.push_back(GameObject::Create("Mission" + std::to_string(i)));
    game->allLevelsData = roots;
    GameObject* partner = GameObject::Create("Partner");
    auto* partnerAnimator = partner->AddComponent<Animator>();
    roots[3]->AddComponent<LevelHandlerGamePlay>()->partners = {partner};
    Step();

    // A car's death serves in both, which shows that the mission decides and not the kind of
    // character.
    PlayMission(1);
    Character(CivilianType::CAR)->ApplyDamage(100, false);
    EXPECT_FALSE(partnerAnimator->GetBool("safe"));
    PlayMission(3);
    Character(CivilianType::CAR)->ApplyDamage(100, false);
    EXPECT_TRUE(partnerAnimator->GetBool("safe"));
}

TEST_F(EnemyHealthTest, RandomEnemyMissionCountsKillsOnScreen) {
    PlayMission(9);
    auto* label = GameObject::Create("Killed")->AddComponent<Text>();
    ui->EnemyKilledCountText = label;
    // From 1 with a total of 2, the first kill gives 2 and the second 3; the third adds nothing,
    // as the count has already passed the total.
    ui->TotalEnemyCount = 2;
    ui->EnemyKilledCount = 1;
    for (int i = 0; i < 3; ++i) Character(CivilianType::ENEMEY)->ApplyDamage(100, false);
    EXPECT_EQ(ui->EnemyKilledCount, 3) << "the count stops one past the total";
    EXPECT_EQ(label->text, "3");
}

}  // namespace
}  // namespace deadeye::test
