// A piece of the bullet model that a sequence event sets moving.
#pragma once

#include "platform/core/Behaviour.h"

namespace deadeye {

template <class T>
class Reflector;

class MoveBulletPart : public Behaviour {
public:
    float speed = 0.f;
    bool startMove = false;

    void MovePart();

    static void Reflect(Reflector<MoveBulletPart>& r);
};

}  // namespace deadeye
