// A gunner whose visible beam marks the player; its beam goes out when it dies.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T>
class Reflector;
class GameObject;

class LaserGunEnemy : public Behaviour {
public:
    float ShootTime = 15.f;  // seconds of game time from the alert to the lethal shot
    Ref<GameObject> Laser;   // the beam

    static void Reflect(Reflector<LaserGunEnemy>& r);
};

}  // namespace deadeye
