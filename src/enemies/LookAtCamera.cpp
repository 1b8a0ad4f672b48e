// The billboard's turn.
#include "enemies/LookAtCamera.h"

#include "platform/camera/Camera.h"
#include "platform/core/Transform.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {
constexpr float kOverhead = 1e-3f;  // world units between the camera and the object's vertical
}

void LookAtCamera::Reflect(Reflector<LookAtCamera>& r) {
    r.base<Behaviour>();
    r.field("cameraToLookAt", &LookAtCamera::cameraToLookAt);
}
DEADEYE_REGISTER(LookAtCamera)

void LookAtCamera::Update() {
    if (!cameraToLookAt) return;
    Transform* self = transform();
    Vector3 target = cameraToLookAt->transform()->position();
    // The camera at the object's own height, so the object turns but never tilts.
    target.y = self->position().y;
    // Straight overhead there is no way to face: the object keeps its turn rather than
    // flipping half round every frame.
    if (Vec3::Distance(target, self->position()) < kOverhead) return;
    self->LookAt(target);
    // Looking at the camera points the object's back at it; its front is the other side.
    self->Rotate({0.f, 180.f, 0.f});
}

}  // namespace deadeye
