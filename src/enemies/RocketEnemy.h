// The rocket gunner: before its rocket shows, the player's scope is pulled back to no zoom.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;

class RocketEnemy : public Behaviour {
public:
    Ref<GameObject> Rocket;  // off until launched; its own flight and impact take over then

    // Called by a scene event or an animation event when the gunner fires.
    void EnableRocketHandler();

    static void Reflect(Reflector<RocketEnemy>& r);

private:
    Routine Launch();
};

}  // namespace deadeye
