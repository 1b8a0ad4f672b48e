// The laser gunner: once alerted, its beam kills the player after a fixed time.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;

class LaserGunEnemy : public Behaviour {
public:
    float ShootTime = 15;   // seconds of game time from the alert to the lethal shot
    Ref<GameObject> Laser;  // the beam

    void StartFiring();

    static void Reflect(Reflector<LaserGunEnemy>& r);

private:
    Routine FireAtPlayer();
};

}  // namespace deadeye
