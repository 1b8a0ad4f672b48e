// Swipe turning of the sandbox camera rig.
#include "app/sandbox/CameraRigTurner.h"

#include "platform/core/GameObject.h"
#include "platform/input/TouchControls.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Keeps yaw and pitch as its own numbers, read once from the rig's pose and afterwards changed
// only by swipes. Each swipe rebuilds the whole rotation from them, with no roll.
void CameraRigTurner::Start() {
    // Start from the rig's pose in the scene; pitch above 180 is a look upwards.
    const Vector3 angles = transform()->localEulerAngles();
    yaw_ = angles.y;
    // An angle of 350 becomes -10, which the default limits keep; clamped as it stands, it would
    // end at 40.
    pitch_ = Mathf::Clamp(angles.x > 180.f ? angles.x - 360.f : angles.x, minPitch, maxPitch);
}

void CameraRigTurner::Update() {
    // At a field of view of 30 against 60, zoom is 0.5, so 100 pixels turn 7.5 degrees instead of
    // 15.
    const float zoom = view && referenceFieldOfView > 0.f ? view->fieldOfView / referenceFieldOfView : 1.f;
    const float perPixel = degreesPerPixel * zoom;
    const float dx = TouchControls::GetAxis("Mouse X"), dy = TouchControls::GetAxis("Mouse Y");
    if (dx == 0.f && dy == 0.f) return;
    yaw_ = Mathf::Repeat(yaw_ + dx * perPixel, 360.f);
    // Subtracted, because a negative pitch looks up.
    pitch_ = Mathf::Clamp(pitch_ - dy * perPixel, minPitch, maxPitch);
    transform()->set_localRotation(Quat::Euler(pitch_, yaw_, 0.f));
}

void CameraRigTurner::Reflect(Reflector<CameraRigTurner>& r) {
    r.base<Behaviour>();
    r.field("degreesPerPixel", &CameraRigTurner::degreesPerPixel);
    r.field("referenceFieldOfView", &CameraRigTurner::referenceFieldOfView);
    r.field("minPitch", &CameraRigTurner::minPitch).field("maxPitch", &CameraRigTurner::maxPitch);
    r.field("view", &CameraRigTurner::view);
}

DEADEYE_REGISTER(CameraRigTurner)

}  // namespace deadeye
