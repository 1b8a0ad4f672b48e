// Turns the sandbox's camera rig with the swipe axes: dragging right turns it right,
// dragging up tilts it up, within pitch limits. Turning slows as the view zooms in, so a
// swipe moves the picture by about the same amount at every zoom.
#pragma once

#include "platform/camera/Camera.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;

class CameraRigTurner : public Behaviour {
public:
    float degreesPerPixel = 0.15f;  // at the reference field of view
    float referenceFieldOfView = 60.f;
    float minPitch = -30.f;  // degrees; negative looks up
    float maxPitch = 40.f;
    Ref<Camera> view;  // optional: the zoomed camera that slows the turning

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

    void Start() override;
    void Update() override;

    static void Reflect(Reflector<CameraRigTurner>& r);

private:
    float yaw_ = 0.f;
    float pitch_ = 0.f;
};

}  // namespace deadeye
