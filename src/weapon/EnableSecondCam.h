// Switches a second camera on shortly after the gameplay scene starts.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;

class EnableSecondCam : public Behaviour {
public:
    Ref<GameObject> cam;  // shown 3 s of real time after start

    void Start() override;

    static void Reflect(Reflector<EnableSecondCam>& r);

private:
    Routine ShowCamera();
};

}  // namespace deadeye
