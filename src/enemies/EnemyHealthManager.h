// The health of every character the rifle can hit: the single damage entry point of the
// enemies, which decides death, plays it (ragdoll, animation trigger or falling) and reports
// it to the mission controller by the character's kind.
#pragma once

#include "enemies/CivilianType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/PersistentEvent.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T>
class Reflector;
class Animator;
class PathMover;
class MoveAnimator;

class EnemyHealthManager : public Behaviour {
public:
    CivilianType civilianType = CivilianType::ENEMEY;
    Ref<PathMover> spline;                  // the path mover on this object, if any
    Ref<MoveAnimator> m_moveAnimator;       // drives the walk animation, if any
    Ref<Animator> m_Anim;
    int health = 100;    // starting health
    int m_Health = 0;    // current health; alive while above 0
    // Raised once at death; behaviours of the character add their listeners at start.
    PersistentEvent<> ondeath;
    bool destroyOnKill = false;  // destroy the character 4 s (game time) after death
    bool amITarget = false;      // the auto-aim assistant points at this character

    // Takes the optional parts from this object and sets the starting health.
    void Init();
    void ApplyDamage(int damage, bool headShot);
    // Runs the death; with donotPassDamage the controller is not told.
    void Death(bool donotPassDamage);
    // Tells the mission controller about the death, by kind.
    void PassDamage();

    bool isDead() const { return m_Health <= 0; }

    void Start() override;

    static void Reflect(Reflector<EnemyHealthManager>& r);
};

}  // namespace deadeye
