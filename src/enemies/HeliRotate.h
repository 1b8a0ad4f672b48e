// Spins a helicopter model about its own vertical axis, a fixed angle every frame, from
// shortly after it starts.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;

class HeliRotate : public Behaviour {
public:
    float speed = 0.f;       // degrees per frame, so the spin is faster at higher frame rates
    Ref<GameObject> Player;  // kept for the scene; the spin does not use it

    void Start() override;

    static void Reflect(Reflector<HeliRotate>& r);

private:
    Routine Spin();
};

}  // namespace deadeye
