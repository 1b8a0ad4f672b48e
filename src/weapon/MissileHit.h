// The impact of an enemy rocket at the player's position: the blast shows, the bodies near
// it are thrown about, and a moment later the player is dead.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Collider;

class MissileHit : public Behaviour {
public:
    Ref<GameObject> Explosion;
    std::vector<Ref<Collider>> cols;  // the bodies the blast throws about
    float explosionForce = 50;
    float explosionRadius = 4;        // world units
    float explosionUpward = 0.4f;     // upward lift of the blast's push

    // Called by a scene event when the rocket reaches the player.
    void EnableExplosionHandler();

    static void Reflect(Reflector<MissileHit>& r);

private:
    Routine Impact();
};

}  // namespace deadeye
