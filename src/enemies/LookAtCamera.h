// A billboard: every frame the object turns about its vertical axis to face a camera.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Camera;

class LookAtCamera : public Behaviour {
public:
    Ref<Camera> cameraToLookAt;

    void Update() override;

    static void Reflect(Reflector<LookAtCamera>& r);
};

}  // namespace deadeye
