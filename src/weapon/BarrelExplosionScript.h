// An explosive barrel, fuel tank or bomb vest that the rifle sets off: it counts down the
// mission's barrels, kills every character in its blast and leaves its fire behind.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;

class BarrelExplosionScript : public Behaviour {
public:
    // The barrels have completed the mission; the mission controller then starts no success
    // flow of its own. Cleared when a mission starts.
    static inline bool successCalled = false;
    int enemyCount = 0;
    float radius = 5;              // blast radius, world units
    Ref<GameObject> fireParticle;  // fire and smoke left where the barrel stood

    void DoAction();
    void fail();

    static void Reflect(Reflector<BarrelExplosionScript>& r);
};

}  // namespace deadeye
