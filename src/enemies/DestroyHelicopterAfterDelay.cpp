// The fall of a shot-down helicopter.
#include "enemies/DestroyHelicopterAfterDelay.h"

#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflector.h"
#include "weapon/SetShown.h"

namespace deadeye {

namespace {
constexpr float kFallDelay = 1.5f;  // seconds of real time
constexpr float kBodyMass = 100.f;  // kilograms
}  // namespace

void DestroyHelicopterAfterDelay::Reflect(Reflector<DestroyHelicopterAfterDelay>& r) {
    r.base<Behaviour>();
    r.field("obj", &DestroyHelicopterAfterDelay::obj).field("explosion", &DestroyHelicopterAfterDelay::explosion);
    r.field("onDrone", &DestroyHelicopterAfterDelay::onDrone);
    r.method("Explode", &DestroyHelicopterAfterDelay::Explode);
}
DEADEYE_REGISTER(DestroyHelicopterAfterDelay)

void DestroyHelicopterAfterDelay::Explode() { StartRoutine(Fall()); }

Routine DestroyHelicopterAfterDelay::Fall() {
    co_await WaitForSecondsRealtime{kFallDelay};
    // Tested after the wait, because the body may have been destroyed in those 1.5 s; the
    // explosion is switched on either way.
    if (obj) {
        auto* body = obj->GetComponent<Rigidbody>();
        // A body that already has a Rigidbody keeps it, and one without gets it only now, so
        // physics does not pull it down before the delay is over. The mass is set in both cases.
        if (body == nullptr) body = obj->AddComponent<Rigidbody>();
        body->set_mass(kBodyMass);
    }
    SetShown(explosion, true);
}

}  // namespace deadeye
