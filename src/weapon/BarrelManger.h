// Watches the enemies that stand by an explosive barrel: when they have all been shot one by
// one instead of blown up with it, the barrel mission is lost and the other soldiers react.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class BarrelExplosionScript;

class BarrelManger : public Behaviour {
public:
    Ref<BarrelExplosionScript> Barrel;  // counts its enemies in `enemyCount`

    // Wired to the death of each of the barrel's enemies.
    void DecreaseEnemyCount();

    static void Reflect(Reflector<BarrelManger>& r);
};

}  // namespace deadeye
