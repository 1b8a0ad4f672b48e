// Marks a part that a bullet's impact can strike and names the particles shown there.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T>
class Reflector;
class GameObject;

class BulletHitBody : public Component {
public:
    Ref<GameObject> impactParticle;  // template spawned at the impact point

    static void Reflect(Reflector<BulletHitBody>& r);
};

}  // namespace deadeye
