// Enemy health: damage, death and the report of the death by the character's kind.
#include "enemies/EnemyHealthManager.h"

#include <string>

#include "enemies/EnemyTag.h"
#include "enemies/LaserGunEnemy.h"
#include "enemies/RandomEnemyMission.h"
#include "mission/GameManager.h"
#include "mission/GamePlayUIHandler.h"
#include "mission/LevelHandlerGamePlay.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/kits/ragdoll/RagdollManager.h"
#include "platform/kits/spline/MoveAnimator.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/kits/tween/Tween.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Text.h"

namespace deadeye {

namespace {

// Missions whose deaths follow rules of their own.
constexpr int kBarrelMission = 2;        // the last enemy falls to a barrel; no kill is reported
constexpr int kRescueMission = 3;        // the captive partner reacts to every death
constexpr int kRandomEnemyMission = 9;   // every death is counted on screen and replaced

constexpr float kDestroyDelay = 4.f;     // seconds of game time from death to removal

// The mission being played; without a controller, the mission chosen to be played.
int CurrentMission() {
    GameManager* game = GameManager::Instance();
    return game != nullptr ? game->GetCurrentSelectedLevelNo() : GameManager::levelNoToStartForTesting;
}

// The root object of a mission, or null.
GameObject* MissionRoot(int mission) {
    GameManager* game = GameManager::Instance();
    return game != nullptr ? game->MissionRoot(mission) : nullptr;
}

}  // namespace

void EnemyHealthManager::Start() { Init(); }

// A spline assigned in the scene survives when the object has no PathMover, while the two
// animation references are overwritten even by null. Until this has run m_Health is 0, which
// counts as dead, so ApplyDamage does nothing.
void EnemyHealthManager::Init() {
    if (auto* mover = GetComponent<PathMover>()) spline = mover;
    m_moveAnimator = GetComponent<MoveAnimator>();
    m_Anim = GetComponent<Animator>();
    m_Health = health;
}

// With 100 health, a hit of 60 leaves 40 and returns; a second one gives -20 and goes on to the
// death. The health may end below zero, hence the tests against <= 0 instead of equality.
void EnemyHealthManager::ApplyDamage(int damage, bool headShot) {
    if (civilianType == CivilianType::Other) return;
    if (m_Health <= 0) return;  // already dead: never hurt or reported twice
    m_Health -= damage;
    if (m_Health > 0) return;

    Tween::Cancel(gameObject());
    if (auto* laser = GetComponent<LaserGunEnemy>()) {
        if (laser->Laser) laser->Laser->SetActive(false);
        Object::Destroy(laser);
    }
    // Reached by the killing hit alone, so a head shot that the character survives is not counted.
    // The character's kind makes no difference here.
    if (headShot) {
        if (GameManager* game = GameManager::Instance()) game->totalHeadShotsTaken += 1;
        if (GamePlayUIHandler* ui = GamePlayUIHandler::Instance()) ui->HeadShotHandler();
    }
    const GameManager* game = GameManager::Instance();
    // The barrels take the enemies' kills; a civilian's death still loses the mission.
    const bool barrelTakesTheKill = civilianType == CivilianType::ENEMEY && CurrentMission() == kBarrelMission &&
                                    game != nullptr && game->isBarrellevellastEnemy;
    // In the barrel mission, with its flag set, an enemy dies unreported, while a LOCAL still gets
    // false and is reported by PassDamage.
    Death(civilianType == CivilianType::Helper || barrelTakesTheKill);
}

// Neither reads nor lowers m_Health: on the way through ApplyDamage it is the health test there
// that keeps a character from dying twice. A direct caller has to see to that itself.
void EnemyHealthManager::Death(bool donotPassDamage) {
    // Raised first, so that listeners such as the soldier's OnDeath can end their routines before
    // the body falls and the mission reacts.
    ondeath.Invoke();
    if (spline) spline->Stop();
    if (m_moveAnimator) m_moveAnimator->set_enabled(false);

    // Only one way of falling is played, the first whose component exists. The animator is
    // switched off before the ragdoll starts, since it would otherwise go on posing the same
    // bones.
    if (auto* ragdoll = GetComponent<RagdollManager>()) {
        if (m_Anim) m_Anim->set_enabled(false);
        ragdoll->StartRagdoll();
    } else if (auto* animator = GetComponent<Animator>()) {
        animator->SetTrigger("Death");
    } else if (auto* body = GetComponent<Rigidbody>()) {
        body->set_useGravity(true);
    }

    if (!donotPassDamage) PassDamage();

    const int mission = CurrentMission();
    // This and the next block run even when the death was not reported, because they stand outside
    // the donotPassDamage test.
    if (mission == kRescueMission) {
        GameObject* root = MissionRoot(mission);
        LevelHandlerGamePlay* level = root != nullptr ? root->GetComponent<LevelHandlerGamePlay>() : nullptr;
        // Only the first partner in the list reacts; an empty list or an empty first entry is
        // skipped.
        if (level != nullptr && !level->partners.empty() && level->partners.front())
            if (auto* partner = level->partners.front()->GetComponent<Animator>()) partner->SetBool("safe", true);
    }
    if (mission == kRandomEnemyMission) {
        if (GamePlayUIHandler* ui = GamePlayUIHandler::Instance()) {
            if (ui->EnemyKilledCount <= ui->TotalEnemyCount) ui->EnemyKilledCount += 1;
            if (ui->EnemyKilledCountText) ui->EnemyKilledCountText->text = std::to_string(ui->EnemyKilledCount);
        }
        GameObject* root = MissionRoot(mission);
        auto* stream = root != nullptr ? root->GetComponent<RandomEnemyMission>() : nullptr;
        const auto* enemyTag = GetComponent<EnemyTag>();
        if (stream != nullptr && enemyTag != nullptr) {
            // The replacement is of the same sort as the dead soldier, running or firing, and is
            // asked for with its tag. This happens at once, while the body may still lie there for
            // 4 s.
            if (enemyTag->isRunning) stream->GenerateRunningEnemy(enemyTag->tag, true);
            else stream->GenerateFiringEnemy(enemyTag->tag);
        }
    }

    if (destroyOnKill) Object::Destroy(gameObject(), kDestroyDelay);
}

void EnemyHealthManager::PassDamage() {
    GameManager* game = GameManager::Instance();
    if (game == nullptr) return;
    // Each kind is listed and there is no default, so a compiler can warn when a new one is added
    // without a decision here. A civilian's death takes the same call as a soldier's FailLevel.
    switch (civilianType) {
    case CivilianType::ENEMEY: game->OnEliminatenemies(); break;
    case CivilianType::LOCAL: game->OnPlayerHealthDown(); break;
    case CivilianType::Other:
    case CivilianType::CAR:
    case CivilianType::Helper: break;
    }
}

void EnemyHealthManager::Reflect(Reflector<EnemyHealthManager>& r) {
    r.base<Behaviour>();
    r.field("civilianType", &EnemyHealthManager::civilianType);
    r.field("spline", &EnemyHealthManager::spline);
    r.field("m_moveAnimator", &EnemyHealthManager::m_moveAnimator);
    r.field("m_Anim", &EnemyHealthManager::m_Anim);
    r.field("health", &EnemyHealthManager::health);
    r.field("m_Health", &EnemyHealthManager::m_Health);
    r.field("ondeath", &EnemyHealthManager::ondeath);
    r.field("destroyOnKill", &EnemyHealthManager::destroyOnKill);
    r.field("amITarget", &EnemyHealthManager::amITarget);
    r.method("PassDamage", &EnemyHealthManager::PassDamage);
    r.method("Death", &EnemyHealthManager::Death);
}

DEADEYE_REGISTER(EnemyHealthManager)

}  // namespace deadeye
