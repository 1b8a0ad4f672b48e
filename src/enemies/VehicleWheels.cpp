// The wheels that follow their vehicle's mover.
#include "enemies/VehicleWheels.h"

#include "enemies/TyreRotation.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

void VehicleWheels::Reflect(Reflector<VehicleWheels>& r) {
    r.base<Behaviour>();
    r.field("mover", &VehicleWheels::mover).field("wheels", &VehicleWheels::wheels);
}
DEADEYE_REGISTER(VehicleWheels)

bool VehicleWheels::rolling() const {
    const PathMover* drive = mover.get();
    return drive != nullptr && drive->isActiveAndEnabled() && drive->isMoving() && !drive->isPaused();
}

// Switching the spinners rather than their speed keeps the designer's rate on each wheel.
void VehicleWheels::Update() {
    const bool spin = rolling();
    for (const Ref<TyreRotation>& wheel : wheels)
        if (TyreRotation* spinner = wheel.get(); spinner != nullptr && spinner->enabled() != spin) spinner->set_enabled(spin);
}

}  // namespace deadeye
