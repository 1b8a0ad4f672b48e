// Spins an object (a wheel) at a steady rate about its own axes.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace deadeye {

template <class T> class Reflector;

class TyreRotation : public Behaviour {
public:
    float speed = 1.f;
    Vector3 rotationAngle{0.f};  // degrees per second about each axis, times speed

    void Update() override;

    static void Reflect(Reflector<TyreRotation>& r);
};

}  // namespace deadeye
