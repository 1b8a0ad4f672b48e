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
    int enemyCount = 0;            // its squad, counted down by its watch (BarrelManger)
    float radius = 5;              // blast radius, world units
    Ref<GameObject> fireParticle;  // fire and smoke left where the barrel stood
    // The convoy's tags: a blast on the truck wins the mission, one on the jeep of our own
    // men loses it.
    static constexpr const char* kTruckTag = "truck";
    static constexpr const char* kJeepTag = "jeep";

    // Goes off once: a second call (a hidden barrel cannot be shot, but a scene event can still
    // call it) changes nothing, so the mission's barrel count is lowered once per barrel.
    void DoAction();
    // Loses the mission; due 2 s after a blast has reached the jeep.
    void fail();
    // Whether the blast has happened; from then on its enemies' deaths are the blast's doing.
    bool hasExploded() const { return exploded_; }

    static void Reflect(Reflector<BarrelExplosionScript>& r);

private:
    bool exploded_ = false;
};

}  // namespace deadeye
