// Starts a helicopter's rotor animation a few seconds into the scene.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;

class StartHeli : public Behaviour {
public:
    Ref<GameObject> Heli;  // carries the frame animation of the rotors

    void Start() override;
    // Enables the frame animation of Heli.
    void StartChooper();

    static void Reflect(Reflector<StartHeli>& r);
};

}  // namespace deadeye
