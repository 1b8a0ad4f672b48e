// The hostage taker: walks its waypoints until alerted, then runs to its firing position and
// executes its captives one after another unless the player kills it first.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace deadeye {

template <class T> class Reflector;
class AIAlertSystem;
class AudioSource;
class EnemyHealthManager;
class PathContainer;
class PathMover;
class RagdollManager;

class Mission2EnemyBehaviour : public Behaviour {
public:
    Ref<EnemyHealthManager> healtManager;  // taken at start
    Ref<PathMover> spline;                 // taken at start
    Ref<RagdollManager> ragdoll;           // taken at start
    Ref<PathContainer> manger;             // the run to the firing position after the alert
    std::vector<Ref<Transform>> waypoints;  // the walk before the alert
    int currentWaypoint = 0;
    int speedToMove = 1;                   // seconds of game time per waypoint leg
    bool alert = false;                    // the alert has been handled
    Ref<GameObject> muzzleFlash;
    Ref<AudioSource> firingSource;         // taken at start
    std::vector<Ref<Transform>> allEnemyTarget;  // the captives, shot in this order
    bool canShoot = false;                 // starts shooting once at its position
    bool completed = false;                // at its position and shooting
    float timeToKillEnemy = 5;             // seconds of game time per captive
    float gamePlayTimeCalculation = 0;     // time spent on the current captive
    bool canDamage = false;                // its shots kill; otherwise it only aims and flashes
    int i = 0;                             // index of the current captive
    Ref<Transform> target;

    void Start() override;
    void OnDisable() override;
    void Update() override;

    void AlertEnemy();
    void ResetAll();
    void OnDeath();
    void Move();
    void OnWaypointMovementComplet();
    void ReachesAtTheGivenPoint();

    static void Reflect(Reflector<Mission2EnemyBehaviour>& r);

private:
    bool Alive() const;
    bool AnyCaptiveAlive() const;
    Routine ShootingLoop();

    Ref<AIAlertSystem> alertSystem_;
};

}  // namespace deadeye
