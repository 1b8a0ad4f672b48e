// A shot-down helicopter: a moment after the hit its body drops out of the sky and its
// fire and smoke come on.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;

class DestroyHelicopterAfterDelay : public Behaviour {
public:
    Ref<GameObject> obj;        // the helicopter's body, which falls
    Ref<GameObject> explosion;  // fire and smoke, switched on as it falls
    bool onDrone = false;       // kept for the scene; the fall does not use it

    // Starts the fall 1.5 s of real time from now, so the bullet camera's slow motion does
    // not hold it. The scene calls it (the helicopter's death or an explosion).
    void Explode();

    static void Reflect(Reflector<DestroyHelicopterAfterDelay>& r);

private:
    Routine Fall();
};

}  // namespace deadeye
