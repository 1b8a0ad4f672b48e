// The rocket impact.
#include "weapon/MissileHit.h"

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflector.h"
#include "weapon/PlayerHealthManager.h"
#include "weapon/SetShown.h"

namespace deadeye {

void MissileHit::Reflect(Reflector<MissileHit>& r) {
    r.base<Behaviour>();
    r.field("Explosion", &MissileHit::Explosion).field("cols", &MissileHit::cols);
    r.field("explosionForce", &MissileHit::explosionForce).field("explosionRadius", &MissileHit::explosionRadius);
    r.field("explosionUpward", &MissileHit::explosionUpward);
    r.method("EnableExplosionHandler", &MissileHit::EnableExplosionHandler);
}
DEADEYE_REGISTER(MissileHit)

namespace {
constexpr float kToBlast = 2.25f;        // seconds of game time from the handler to the blast
constexpr float kBlastToDeath = 2.5f;
constexpr float kLethalDamage = 500;
}  // namespace

// Each call starts an Impact routine of its own, so two calls bring two blasts and two doses of
// damage.
void MissileHit::EnableExplosionHandler() { StartRoutine(Impact()); }

Routine MissileHit::Impact() {
    co_await WaitForSeconds{kToBlast};
    SetShown(Explosion, true);
    // Read after the wait, so the blast is centred where the object stands by then, not where it
    // stood at the call.
    const Vector3 centre = transform()->position();
    for (const Ref<Collider>& collider : cols) {
        Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
        if (!body) continue;
        // A kinematic body does not answer to forces, so this has to come before the push.
        body->set_isKinematic(false);
        body->AddExplosionForce(explosionForce, centre, explosionRadius, explosionUpward);
    }
    co_await WaitForSeconds{kBlastToDeath};
    // Looked up only now, so the hit goes to the player current at this moment. With the default
    // health, 100 - 500 = -400 and TakeDamage goes on to its death branch.
    if (PlayerHealthManager* player = PlayerHealthManager::Current()) player->TakeDamage(kLethalDamage);
}

}  // namespace deadeye
