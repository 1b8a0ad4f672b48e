// The common soldier: idle or patrolling until the player's first shot alerts it; then it
// turns to the player and fires at a fixed rhythm, runs along a path (failing the mission if
// it gets away), or, as a knife man, charges and stabs the player at the end of its run.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class AIAlertSystem;
class Animator;
class EnemyHealthManager;
class PathContainer;
class PathMover;
class Transform;

class AttackPlayerScript : public Behaviour {
public:
    Ref<AIAlertSystem> system;       // the alert relay on this object, taken at start
    bool shoot = false;              // fires at the player once alerted
    std::string perimeterName;       // animator bool: alerted (true) until it runs or stops firing
    bool alreadyInAction = false;    // set by the first alert
    Ref<GameObject> muzzleFlash;     // shown 0.05 s per shot; the tracer starts at its pose
    Ref<GameObject> body;            // what the auto-aim assistant points at
    Ref<Transform> target;           // the player rig, taken at start
    bool canDamageTarget = false;    // each shot kills a target that is a character, unreported
    bool canReactAndRun = false;     // runs runAfterReactionTime seconds after the alert
    Ref<PathContainer> manager;      // the path to flee along (unless useSameWayPoint)
    Ref<PathMover> move;             // the mover on this object, taken at start
    bool useSameWayPoint = false;    // the alert pauses the own path; the run resumes it faster
    bool addOnCompletListner = false;  // the end of the own path starts the run 2 s later
    bool yoyo = false;               // the alert leaves the mover running
    float runAfterReactionTime = 8;  // seconds of game time from the alert to the run
    bool isHelicopter = false;       // shots use the helicopter's projectile
    static inline bool isFailDone = false;  // one soldier has failed the mission already
    bool StartFiringAtEnabled = false;      // alerted as soon as it starts
    int DamageAmount = 10;           // health the player loses per shot
    Ref<GameObject> SuicideBomberExplosion;  // switched on when this soldier fails the mission
    bool KnifeMan = false;           // alerted at start; stabs the player at the end of its run
    bool canNotRunitAgain = false;   // the run happens once
    bool dead = false;

    void Start() override;
    void Update() override;
    // It turns towards its target only while it shoots, has one and lives, and only when it or
    // the target has moved since it last turned.
    bool AtRest() const override { return !shoot || !target || !Alive() || Faced(); }

    void BulletFired();
    void PathComplete();
    void InvokeLookAt();
    void RunAfterReaction();
    void Stab();
    void FailLevel();
    void OnDeath();
    void TurnOnMuzzleFlash();
    void TurnOffMuzzleFlash();

    static void Reflect(Reflector<AttackPlayerScript>& r);

private:
    Routine ShootingLoop();
    Routine StabSequence();
    void FireOneShot();
    bool KeepsFiring() const;
    void KillCharacterTarget() const;
    void FaceTarget();
    // Neither the soldier nor its target has moved since FaceTarget last turned it: turning
    // again would give the rotation it already has.
    bool Faced() const;
    bool Alive() const;
    void SetPerimeter(bool value) const;

    Ref<EnemyHealthManager> health_;
    RoutineHandle shooting_;
    RoutineHandle stabbing_;
    Ref<Transform> facedTarget_;
    unsigned long facedTargetPose_ = 0, facedOwnPose_ = 0;
};

}  // namespace deadeye
