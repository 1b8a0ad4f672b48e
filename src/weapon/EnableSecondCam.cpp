// The delayed second camera.
#include "weapon/EnableSecondCam.h"

#include "platform/reflect/Reflector.h"
#include "weapon/SetShown.h"

namespace deadeye {

namespace {
constexpr float kDelaySeconds = 3.f;  // real time: a paused or slowed game still gets it
}

void EnableSecondCam::Reflect(Reflector<EnableSecondCam>& r) {
    r.base<Behaviour>();
    r.field("cam", &EnableSecondCam::cam);
}
DEADEYE_REGISTER(EnableSecondCam)

void EnableSecondCam::Start() { StartRoutine(ShowCamera()); }

Routine EnableSecondCam::ShowCamera() {
    co_await WaitForSecondsRealtime{kDelaySeconds};
    SetShown(cam, true);
}

}  // namespace deadeye
