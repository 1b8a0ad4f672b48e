// The pose of a virtual camera and the list of enabled ones.
#include "platform/kits/vcam/VirtualCamera.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {
// Cameras of all worlds share one list of plain pointers: OnEnable adds a camera and stamps it
// from a rising counter, OnDisable takes it out, and Enabled copies out those of one world. State
// works out the pose from the transforms on each call and stores nothing.
std::vector<VirtualCamera*>& EnabledCameras() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}
unsigned long lastActivation = 0;
}  // namespace

CameraPose VirtualCamera::State() const {
    CameraPose pose;
    pose.position = follow ? follow->position() + followOffset : transform()->position();
    pose.rotation = transform()->rotation();
    if (lookAt) {
        // Measured from the pose's position, so a following camera aims from where it will stand,
        // not from its own transform.
        const Vector3 toTarget = lookAt->position() - pose.position;
        // A target at the camera's own position gives no direction; the transform's rotation is
        // kept then.
        if (Vec3::Magnitude(toTarget) > 1e-6f) pose.rotation = Quat::LookRotation(toTarget);
    }
    pose.fieldOfView = fieldOfView;
    return pose;
}

std::vector<VirtualCamera*> VirtualCamera::Enabled(const World& world) {
    std::vector<VirtualCamera*> found;
    for (VirtualCamera* camera : EnabledCameras())
        if (&camera->gameObject()->world() == &world) found.push_back(camera);
    return found;
}

void VirtualCamera::OnEnable() {
    // The first camera enabled gets 1, so 0 means never enabled.
    activationOrder_ = ++lastActivation;
    EnabledCameras().push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(EnabledCameras(), this); }

void VirtualCamera::Reflect(Reflector<VirtualCamera>& r) {
    r.base<Behaviour>();
    r.field("priority", &VirtualCamera::priority).field("lookAt", &VirtualCamera::lookAt);
    r.field("follow", &VirtualCamera::follow).field("followOffset", &VirtualCamera::followOffset);
    r.field("fieldOfView", &VirtualCamera::fieldOfView);
}

DEADEYE_REGISTER(VirtualCamera)

}  // namespace deadeye
