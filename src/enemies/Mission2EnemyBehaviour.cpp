// The hostage taker.
#include "enemies/Mission2EnemyBehaviour.h"

#include <algorithm>

#include "enemies/AIAlertSystem.h"
#include "enemies/EnemyHealthManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/kits/ragdoll/RagdollManager.h"
#include "platform/kits/spline/PathContainer.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/kits/tween/Tween.h"
#include "platform/reflect/Reflector.h"
#include "weapon/SetShown.h"

namespace deadeye {

void Mission2EnemyBehaviour::Reflect(Reflector<Mission2EnemyBehaviour>& r) {
    r.base<Behaviour>();
    r.field("healtManager", &Mission2EnemyBehaviour::healtManager).field("spline", &Mission2EnemyBehaviour::spline);
    // The registered names match the members letter for letter, odd spellings included.
    // alertSystem_ is left out because Start looks it up.
    r.field("ragdoll", &Mission2EnemyBehaviour::ragdoll).field("manger", &Mission2EnemyBehaviour::manger);
    r.field("waypoints", &Mission2EnemyBehaviour::waypoints);
    r.field("currentWaypoint", &Mission2EnemyBehaviour::currentWaypoint);
    r.field("speedToMove", &Mission2EnemyBehaviour::speedToMove).field("alert", &Mission2EnemyBehaviour::alert);
    r.field("muzzleFlash", &Mission2EnemyBehaviour::muzzleFlash);
    r.field("firingSource", &Mission2EnemyBehaviour::firingSource);
    r.field("allEnemyTarget", &Mission2EnemyBehaviour::allEnemyTarget);
    r.field("canShoot", &Mission2EnemyBehaviour::canShoot).field("completed", &Mission2EnemyBehaviour::completed);
    r.field("timeToKillEnemy", &Mission2EnemyBehaviour::timeToKillEnemy);
    r.field("gamePlayTimeCalculation", &Mission2EnemyBehaviour::gamePlayTimeCalculation);
    r.field("canDamage", &Mission2EnemyBehaviour::canDamage).field("i", &Mission2EnemyBehaviour::i);
    r.field("target", &Mission2EnemyBehaviour::target);
    r.method("AlertEnemy", &Mission2EnemyBehaviour::AlertEnemy).method("ResetAll", &Mission2EnemyBehaviour::ResetAll);
    r.method("OnDeath", &Mission2EnemyBehaviour::OnDeath).method("Move", &Mission2EnemyBehaviour::Move);
    r.method("OnWaypointMovementComplet", &Mission2EnemyBehaviour::OnWaypointMovementComplet);
    r.method("ReachesAtTheGivenPoint", &Mission2EnemyBehaviour::ReachesAtTheGivenPoint);
}
DEADEYE_REGISTER(Mission2EnemyBehaviour)

namespace {

constexpr float kRunSpeed = 6;          // world units per second, to the firing position
constexpr int kShotDamage = 100;
// One flash cycle lasts 0.1 + 0.05 + 0.5 = 0.65 seconds, independent of timeToKillEnemy.
constexpr float kBeforeFlash = 0.1f;    // seconds of game time
constexpr float kFlashShown = 0.05f;
constexpr float kAfterFlash = 0.5f;
constexpr const char* kShootingBool = "boolShoting";

// Null both for an empty reference and for a character without a health component, so callers must
// check the result or have called CaptiveAlive first.
EnemyHealthManager* HealthOf(const Ref<Transform>& character) {
    return character ? character->GetComponent<EnemyHealthManager>() : nullptr;
}

// A captive that is gone or has no health left is no longer anyone to shoot.
bool CaptiveAlive(const Ref<Transform>& character) {
    const EnemyHealthManager* health = HealthOf(character);
    return health != nullptr && !health->isDead();
}

}  // namespace

// The components come from the taker's own object and replace whatever those fields held before.
// Each one may be absent, which is why the other methods test them before use.
void Mission2EnemyBehaviour::Start() {
    healtManager = GetComponent<EnemyHealthManager>();
    if (healtManager) healtManager->ondeath.AddListener(this, &Mission2EnemyBehaviour::OnDeath);
    spline = GetComponent<PathMover>();
    ragdoll = GetComponent<RagdollManager>();
    // Any limb is a body hit, so a shot anywhere on the taker counts.
    if (ragdoll)
        for (const Ref<Transform>& bone : ragdoll->ragdollBones)
            if (bone) bone->gameObject()->set_tag("Enemy");
    alertSystem_ = GetComponent<AIAlertSystem>();
    if (alertSystem_) alertSystem_->bulletFiired.AddListener(this, &Mission2EnemyBehaviour::AlertEnemy);
    firingSource = GetComponent<AudioSource>();
}

void Mission2EnemyBehaviour::OnDisable() {
    if (alertSystem_) alertSystem_->bulletFiired.RemoveListener(this, &Mission2EnemyBehaviour::AlertEnemy);
}

// A taker without a health manager counts as alive, so it can still be alerted and can still
// shoot.
bool Mission2EnemyBehaviour::Alive() const { return !healtManager || !healtManager->isDead(); }

void Mission2EnemyBehaviour::AlertEnemy() {
    // The flag lets only the first alert through, so later shots neither restart the run nor add
    // the path listener a second time. A dead taker ignores alerts.
    if (alert || !Alive()) return;
    alert = true;
    // The run replaces the walk: a tween still under way would pull it back.
    Tween::Cancel(gameObject());
    // The flag is already set and the walk cancelled by now, so a taker without a mover simply
    // stops where it is.
    if (!spline) return;
    spline->moveToPath = true;
    spline->ChangeSpeed(kRunSpeed);
    spline->SetPathContainer(manger.get());
    spline->pathCompleted.AddListener(this, &Mission2EnemyBehaviour::ReachesAtTheGivenPoint);
}

// Called by the mover at the end of the run. The animator bool is set even when canShoot is off,
// but then completed stays false and Update does nothing.
void Mission2EnemyBehaviour::ReachesAtTheGivenPoint() {
    if (auto* animator = GetComponent<Animator>()) animator->SetBool(kShootingBool, true);
    if (!canShoot) return;
    completed = true;
    StartRoutine(ShootingLoop());
}

bool Mission2EnemyBehaviour::AnyCaptiveAlive() const {
    for (const Ref<Transform>& captive : allEnemyTarget)
        if (CaptiveAlive(captive)) return true;
    return false;
}

// Only for show: the flash and the sound; the kills are timed in Update.
Routine Mission2EnemyBehaviour::ShootingLoop() {
    // The captives are checked at the end of a cycle, so at least one flash is shown, and after
    // the last death the loop may run on for up to one cycle before the animator bool is cleared.
    while (true) {
        co_await WaitForSeconds{kBeforeFlash};
        SetShown(muzzleFlash, true);
        if (firingSource) firingSource->Play();
        co_await WaitForSeconds{kFlashShown};
        SetShown(muzzleFlash, false);
        co_await WaitForSeconds{kAfterFlash};
        if (!AnyCaptiveAlive()) break;
    }
    if (auto* animator = GetComponent<Animator>()) animator->SetBool(kShootingBool, false);
}

// Works through the captives one frame step at a time: one frame takes the target, the following
// frames aim and count the time, and a dead or missing captive moves the index on.
void Mission2EnemyBehaviour::Update() {
    // The empty list must be ruled out first: last would be -1 and std::clamp needs a lower bound
    // no greater than the upper one.
    if (!Alive() || !canShoot || !completed || allEnemyTarget.empty()) return;
    const int last = static_cast<int>(allEnemyTarget.size()) - 1;
    // The index is a registered field and may hold any value; with three captives a 7 becomes 2
    // and a -1 becomes 0.
    i = std::clamp(i, 0, last);
    const Ref<Transform>& captive = allEnemyTarget[static_cast<std::size_t>(i)];
    // A captive removed from the scene is passed over like a dead one; taken as the target it
    // would leave none, and the taker would stand there for good.
    if (!target && captive) {
        target = captive;
        return;
    }
    if (!CaptiveAlive(captive)) {
        // The index stops at the last captive, so the lookup above stays in range once all are
        // dead.
        if (i < last) ++i;
        target.reset();
        // The next captive gets the full time, with nothing carried over from the one before.
        if (canDamage) gamePlayTimeCalculation = 0;
        return;
    }
    transform()->LookAt(*captive);
    if (!canDamage) return;
    gamePlayTimeCalculation += Time::deltaTime;
    // With timeToKillEnemy at 5, the shot falls in the first frame that brings the sum above 5
    // seconds. A captive that survives it gets another full interval, since the sum restarts from
    // 0.
    if (gamePlayTimeCalculation > timeToKillEnemy) {
        // HealthOf cannot be null here, because CaptiveAlive found the component earlier in this
        // same call.
        HealthOf(captive)->ApplyDamage(kShotDamage, false);
        gamePlayTimeCalculation = 0;
    }
}

void Mission2EnemyBehaviour::Move() {
    if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(waypoints.size())) return;
    const Ref<Transform>& waypoint = waypoints[static_cast<std::size_t>(currentWaypoint)];
    if (!waypoint) return;
    // The duration is the same for each leg, so a longer leg is walked faster. Completion calls
    // OnWaypointMovementComplet, which calls Move again, and so the walk chains itself.
    Tween::Move(transform(), waypoint->position(), static_cast<float>(speedToMove)).setOnComplete([this] {
        OnWaypointMovementComplet();
    });
    Tween::Rotate(transform(), waypoint->eulerAngles(), 0);
}

void Mission2EnemyBehaviour::OnWaypointMovementComplet() {
    // The walk ends at the last waypoint and does not loop: with three waypoints, the index stays
    // at 2.
    if (currentWaypoint + 1 >= static_cast<int>(waypoints.size())) return;
    ++currentWaypoint;
    Move();
}

void Mission2EnemyBehaviour::ResetAll() {
    currentWaypoint = 0;
    Move();
}

void Mission2EnemyBehaviour::OnDeath() {
    if (spline) spline->Stop();
    // This may cut ShootingLoop off between showing and hiding the flash, so the flash is hidden
    // explicitly afterwards.
    StopAllRoutines();
    SetShown(muzzleFlash, false);
}

}  // namespace deadeye
