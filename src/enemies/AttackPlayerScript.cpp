// The common soldier: alert, shooting loop, facing, the run and what its end means.
#include "enemies/AttackPlayerScript.h"

#include "enemies/AIAlertSystem.h"
#include "enemies/EnemyHealthManager.h"
#include "enemies/EnemyTag.h"
#include "enemies/LaserGunEnemy.h"
#include "mission/GameManager.h"
#include "mission/GamePlayUIHandler.h"
#include "platform/animation/Animator.h"
#include "platform/content/Instantiate.h"
#include "platform/core/Transform.h"
#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/kits/tween/Tween.h"
#include "platform/math/Random.h"
#include "platform/reflect/Reflector.h"
#include "weapon/FPSInputController.h"
#include "weapon/OnscreenIndicator.h"
#include "weapon/PlayContext.h"
#include "weapon/PlayerHealthManager.h"
#include "weapon/SetShown.h"

namespace deadeye {

namespace {

constexpr int kPointerMission = 5;        // a soldier that runs loses its on-screen pointer
constexpr int kRandomEnemyMission = 9;    // soldiers holding the first positions fire at once

constexpr float kLookAtDelay = 0.5f;      // seconds of game time after the alert
constexpr float kRunAfterPathEnd = 2.f;
// With the two waits below, one round of the loop takes about 0.1 + 0.05 + 1.5 = 1.65 s at the
// shortest and 0.3 + 0.05 + 1.5 = 1.85 s at the longest.
constexpr float kMinAim = 0.1f, kMaxAim = 0.3f;  // random wait before each shot
constexpr float kMuzzleFlashSeconds = 0.05f;
constexpr float kBetweenShots = 1.5f;
constexpr float kTracerFlight = 0.7f;
// Must stay above kTracerFlight: the tracer is removed 0.1 s after its flight ends, not in
// mid-air.
constexpr float kTracerLife = 0.8f;
constexpr float kTracerSpread = 0.2f;     // world units, drawn apart on x and y
constexpr float kRunSpeed = 2.5f;         // world units per second
constexpr float kResumedRunSpeed = 5.f;

// The stab: the knife comes down, then the cut, then the kill.
constexpr float kStabRaised = 0.2f;
constexpr float kStabToCut = 0.7f;
constexpr float kCutToKill = 0.7f;
constexpr float kCutDamage = 10;
constexpr float kKillDamage = 500;

}  // namespace

void AttackPlayerScript::Reflect(Reflector<AttackPlayerScript>& r) {
    r.base<Behaviour>();
    r.field("system", &AttackPlayerScript::system).field("shoot", &AttackPlayerScript::shoot);
    r.field("perimeterName", &AttackPlayerScript::perimeterName);
    r.field("alreadyInAction", &AttackPlayerScript::alreadyInAction);
    r.field("muzzleFlash", &AttackPlayerScript::muzzleFlash).field("body", &AttackPlayerScript::body);
    r.field("target", &AttackPlayerScript::target).field("canDamageTarget", &AttackPlayerScript::canDamageTarget);
    r.field("canReactAndRun", &AttackPlayerScript::canReactAndRun).field("manager", &AttackPlayerScript::manager);
    r.field("move", &AttackPlayerScript::move).field("useSameWayPoint", &AttackPlayerScript::useSameWayPoint);
    r.field("addOnCompletListner", &AttackPlayerScript::addOnCompletListner).field("yoyo", &AttackPlayerScript::yoyo);
    r.field("runAfterReactionTime", &AttackPlayerScript::runAfterReactionTime);
    r.field("isHelicopter", &AttackPlayerScript::isHelicopter);
    r.field("StartFiringAtEnabled", &AttackPlayerScript::StartFiringAtEnabled);
    r.field("DamageAmount", &AttackPlayerScript::DamageAmount);
    r.field("SuicideBomberExplosion", &AttackPlayerScript::SuicideBomberExplosion);
    r.field("KnifeMan", &AttackPlayerScript::KnifeMan);
    r.method("BulletFired", &AttackPlayerScript::BulletFired).method("PathComplete", &AttackPlayerScript::PathComplete);
    r.method("InvokeLookAt", &AttackPlayerScript::InvokeLookAt);
    r.method("RunAfterReaction", &AttackPlayerScript::RunAfterReaction);
    r.method("Stab", &AttackPlayerScript::Stab).method("FailLevel", &AttackPlayerScript::FailLevel);
    r.method("OnDeath", &AttackPlayerScript::OnDeath);
    r.method("TurnOnMuzzleFlash", &AttackPlayerScript::TurnOnMuzzleFlash);
    r.method("TurnOffMuzzleFlash", &AttackPlayerScript::TurnOffMuzzleFlash);
}
DEADEYE_REGISTER(AttackPlayerScript)

void AttackPlayerScript::Start() {
    // Cleared before any of the BulletFired calls below, since a true value loaded with the object
    // would make the first alert return early.
    alreadyInAction = false;
    if (GameManager* game = GameManager::Instance(); game && game->Player) target = game->Player->transform();
    health_ = GetComponent<EnemyHealthManager>();
    const auto* enemyTag = GetComponent<EnemyTag>();
    // These soldiers are alerted here and do not subscribe to the relay, so later rifle shots do
    // not reach them through it.
    if (PlayContext::MissionIndex() == kRandomEnemyMission && enemyTag && enemyTag->areFirstPositionHolder) {
        BulletFired();
    } else {
        system = GetComponent<AIAlertSystem>();
        if (system) system->bulletFiired.AddListener(this, &AttackPlayerScript::BulletFired);
    }
    // Several conditions in this method can alert the same soldier; alreadyInAction makes the
    // second call do no more than re-aim a laser.
    if (StartFiringAtEnabled) BulletFired();
    if (health_) health_->ondeath.AddListener(this, &AttackPlayerScript::OnDeath);
    if (auto* mover = GetComponent<PathMover>()) move = mover;
    if (addOnCompletListner && move) move->pathCompleted.AddListener(this, &AttackPlayerScript::PathComplete);
    // Comes after move has been taken, so that this alert can halt the mover found on the object.
    if (KnifeMan) BulletFired();
}

// A soldier without a health component counts as alive until OnDeath sets the flag.
bool AttackPlayerScript::Alive() const { return !dead && (!health_ || health_->m_Health > 0); }

void AttackPlayerScript::SetPerimeter(bool value) const {
    if (perimeterName.empty()) return;
    if (auto* animator = GetComponent<Animator>()) animator->SetBool(perimeterName, value);
}

// Every rifle shot may arrive here, but the first one alone starts the shooting loop, the timer of
// the run and the delayed turn. Later calls end at the alreadyInAction test, which keeps a soldier
// to one loop and one scheduled run.
void AttackPlayerScript::BulletFired() {
    // A laser gunner re-aims at every alert.
    if (auto* laser = GetComponent<LaserGunEnemy>()) laser->StartFiring();
    if (alreadyInAction) return;
    SetPerimeter(true);
    // The handle is kept so that OnDeath can stop the loop in the middle of a wait.
    if (shoot) shooting_ = StartRoutine(ShootingLoop());
    if (canReactAndRun) {
        if (PlayContext::MissionIndex() == kPointerMission)
            if (auto* pointer = GetComponent<OnscreenIndicator>()) pointer->DestroyPointer();
        Invoke("RunAfterReaction", runAfterReactionTime, [this] { RunAfterReaction(); });
    }
    alreadyInAction = true;
    if (!yoyo && move) {
        // Pause is matched by Resume in RunAfterReaction, which goes on along the same path. Stop
        // is for a soldier that will be given another path there.
        if (useSameWayPoint) move->Pause();
        else move->Stop();
    }
    if (shoot) Invoke("InvokeLookAt", kLookAtDelay, [this] { InvokeLookAt(); });
}

Routine AttackPlayerScript::ShootingLoop() {
    // The flag is read once per round; a death during one of the waits is handled by OnDeath,
    // which stops the routine.
    while (!dead) {
        co_await WaitForSeconds{Random::Range(kMinAim, kMaxAim)};
        FireOneShot();
        co_await WaitForSeconds{kMuzzleFlashSeconds};
        SetShown(muzzleFlash, false);
        co_await WaitForSeconds{kBetweenShots};
        if (!KeepsFiring()) {
            // The loop ends for good here: alreadyInAction stays true, so a later alert does not
            // start it again.
            SetPerimeter(false);
            co_return;
        }
    }
    SetShown(muzzleFlash, false);
}

// Calls Death directly instead of ApplyDamage, so the target's kind and remaining health are not
// looked at, and the true argument keeps the mission controller from being told.
void AttackPlayerScript::KillCharacterTarget() const {
    if (!canDamageTarget || !target) return;
    if (auto* character = target->GetComponent<EnemyHealthManager>()) character->Death(true);
}

// Every shot hits: the tracer's spread only changes how it looks.
void AttackPlayerScript::FireOneShot() {
    SetShown(muzzleFlash, true);
    KillCharacterTarget();
    // The muzzle flash is needed for more than looks: without it the method ends before the player
    // is hurt. A missing projectile, by contrast, costs only the tracer.
    if (!muzzleFlash || !target) return;
    GameManager* game = GameManager::Instance();
    GameObject* prototype = game ? (isHelicopter ? game->GetSecondProjectile() : game->GetPrjectileToSpawn()) : nullptr;
    Transform* muzzle = muzzleFlash->transform();
    if (GameObject* tracer = prototype ? Instantiate(prototype, muzzle->position(), muzzle->rotation()) : nullptr) {
        // For a target at x = 10 the tracer ends somewhere between 9.8 and 10.2; z is not changed.
        const Vector3 aim = target->position() + Vector3{Random::Range(-kTracerSpread, kTracerSpread),
                                                         Random::Range(-kTracerSpread, kTracerSpread), 0.f};
        Tween::Move(tracer->transform(), aim, kTracerFlight);
        Object::Destroy(tracer, kTracerLife);
    }
    // The damage falls at the moment of firing, not when the tracer arrives 0.7 s later.
    if (auto* player = target->GetComponent<PlayerHealthManager>()) player->TakeDamage(static_cast<float>(DamageAmount));
}

// Without a target the soldier fires on while it lives. A target with a health component keeps it
// firing while at least 1 health is left; failing that, only a target carrying the player's input
// controller does.
bool AttackPlayerScript::KeepsFiring() const {
    if (!target) return Alive();
    if (const auto* character = target->GetComponent<EnemyHealthManager>(); character && character->m_Health >= 1)
        return true;
    return target->GetComponent<FPSInputController>() != nullptr;
}

void AttackPlayerScript::Update() {
    if (shoot) FaceTarget();
}

void AttackPlayerScript::InvokeLookAt() { FaceTarget(); }

// Turns about the vertical axis only, towards the target at the soldier's own height.
void AttackPlayerScript::FaceTarget() {
    if (!target || !Alive() || Faced()) return;
    Transform* own = transform();
    Vector3 aim = target->position();
    // With the soldier at (0, 0, 0) and the target at (3, 12, 4), the aim becomes (3, 0, 4): the
    // soldier turns but does not tilt up.
    aim.y = own->position().y;
    // A target straight above or below leaves no horizontal direction to look in, so the old
    // rotation stays.
    if (Vec3::Distance(aim, own->position()) > 1e-4f) own->LookAt(aim);
    facedTarget_ = target;
    facedTargetPose_ = target->poseVersion();
    // Read after LookAt so that the soldier's own turn is already included; an earlier reading
    // would make Faced see that turn as a new movement.
    facedOwnPose_ = own->poseVersion();
}

bool AttackPlayerScript::Faced() const {
    // Comparing the target itself matters too: a new target could happen to have the same version
    // number as the old one. Before the first turn facedTarget_ is empty, so the result is false.
    return facedTarget_ && facedTarget_ == target && target->poseVersion() == facedTargetPose_ &&
           transform()->poseVersion() == facedOwnPose_;
}

// Uses the same timer name as the alert does, so the CancelInvoke in RunAfterReaction covers both.
void AttackPlayerScript::PathComplete() {
    Invoke("RunAfterReaction", kRunAfterPathEnd, [this] { RunAfterReaction(); });
}

void AttackPlayerScript::RunAfterReaction() {
    // Static, so it outlives the soldiers: left true by an earlier failure, it would make
    // FailLevel return before it tells the controller.
    isFailDone = false;
    if (canNotRunitAgain) return;
    // The timer of the alert and the end of the path can both lead here; whichever comes first
    // takes the only run.
    canNotRunitAgain = true;
    // OnDeath does not cancel the timer, so a run that falls due after death ends here.
    if (!Alive()) return;
    CancelInvoke("RunAfterReaction");
    SetPerimeter(false);
    if (move) {
        move->ChangeSpeed(kRunSpeed);
        // The end of the run must not call PathComplete again; what the end means is chosen afresh
        // below.
        move->pathCompleted.RemoveAllListeners();
        // A fleeing non-combatant may get away; anyone else reaching the end decides the mission.
        if (KnifeMan) move->pathCompleted.AddListener(this, &AttackPlayerScript::Stab);
        else if (!gameObject()->CompareTag("NPC")) move->pathCompleted.AddListener(this, &AttackPlayerScript::FailLevel);
        if (useSameWayPoint) {
            move->Resume();
            // Replaces the 2.5 set above, so a resumed run goes at 5 units per second.
            move->ChangeSpeed(kResumedRunSpeed);
        } else {
            move->moveToPath = true;
            move->SetPathContainer(manager.get());
        }
    }
    CancelInvoke("RunAfterReaction");
}

void AttackPlayerScript::Stab() {
    if (auto* animator = GetComponent<Animator>()) animator->SetBool("Stab", true);
    stabbing_ = StartRoutine(StabSequence());
}

// The player is looked up again after each wait, as it may be gone by then. The animator bool is
// lowered after 0.2 s, well before the first damage.
Routine AttackPlayerScript::StabSequence() {
    co_await WaitForSeconds{kStabRaised};
    if (auto* animator = GetComponent<Animator>()) animator->SetBool("Stab", false);
    co_await WaitForSeconds{kStabToCut};
    if (PlayerHealthManager* player = PlayerHealthManager::Current()) player->TakeDamage(kCutDamage);
    co_await WaitForSeconds{kCutToKill};
    if (PlayerHealthManager* player = PlayerHealthManager::Current()) player->TakeDamage(kKillDamage);
}

void AttackPlayerScript::FailLevel() {
    GamePlayUIHandler* hud = GamePlayUIHandler::Instance();
    // A mission already won cannot be lost by a soldier that arrives late.
    if (hud && hud->isLevelComplete) return;
    SetShown(SuicideBomberExplosion, true);
    if (hud) {
        SetShown(hud->gpPanel, false);
        hud->isLevelfail = true;
    }
    // A second soldier still shows its explosion and hides the panel, but the controller is told
    // once.
    if (isFailDone) return;
    isFailDone = true;
    if (PlayContext::MissionIndex() == kPointerMission) gameObject()->SetActive(false);
    if (GameManager* game = GameManager::Instance()) game->OnPlayerHealthDown();
}

// Death ends every state: no shot is fired and no stab lands after it.
void AttackPlayerScript::OnDeath() {
    dead = true;
    StopRoutine(shooting_);
    // A knife man killed 1 s into the stab has made the cut at 0.9 s, but the kill at 1.6 s does
    // not come.
    StopRoutine(stabbing_);
    SetShown(muzzleFlash, false);
    Tween::Cancel(gameObject());
    // ApplyDamage clears the laser as well, but a direct call of Death does not pass through it,
    // so the beam has to be put out here too.
    if (auto* laser = GetComponent<LaserGunEnemy>()) {
        SetShown(laser->Laser, false);
        Object::Destroy(laser);
    }
}

// A flash outside the shooting loop: it can kill a character target, but sends no tracer and does
// not hurt the player. It hides itself by a timer.
void AttackPlayerScript::TurnOnMuzzleFlash() {
    SetShown(muzzleFlash, true);
    KillCharacterTarget();
    Invoke("TurnOffMuzzleFlash", kMuzzleFlashSeconds, [this] { TurnOffMuzzleFlash(); });
}

void AttackPlayerScript::TurnOffMuzzleFlash() { SetShown(muzzleFlash, false); }

}  // namespace deadeye
