// What a bullet's impact tells the objects it strikes: sent by name to their components,
// which take it as an object argument.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace deadeye {

class GameObject;

class BulletHitMessage : public Object {
public:
    int damage = 0;
    Ref<GameObject> bullet;
    float hitForce = 0.f;
    float distance = 0.f;
};

}  // namespace deadeye
