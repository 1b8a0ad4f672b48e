// Opening wipe of the view camera.
#include "app/sandbox/OpeningWipe.h"

#include "data/CameraExtension.h"
#include "platform/camera/Camera.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Starts the camera's fade-in once, when the behaviour starts, with an easing that slows towards
// the end. Without a Camera on the same object nothing happens.
void OpeningWipe::Start() {
    if (auto* camera = GetComponent<Camera>()) CameraExtension::FadeIn(*camera, duration, Easing::Type::QuadraticOut);
}

void OpeningWipe::Reflect(Reflector<OpeningWipe>& r) {
    r.base<Behaviour>();
    r.field("duration", &OpeningWipe::duration);
}

DEADEYE_REGISTER(OpeningWipe)

}  // namespace deadeye
