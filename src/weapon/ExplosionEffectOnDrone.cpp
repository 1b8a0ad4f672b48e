// The drone's break-up.
#include "weapon/ExplosionEffectOnDrone.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflector.h"
#include "platform/render/Mesh.h"
#include "weapon/BurntLook.h"

namespace deadeye {

namespace {
// Breaks a drone apart in one call. Explode blackens the meshes through BurntLook, gives each
// piece a body and a box from AddFittedBox, cuts it loose, and last pushes the drone's own body
// with this force.
constexpr float kBlastForce = 60;
constexpr float kBlastRadius = 10;  // world units

// A box round the piece's mesh, or the unit box when it shows none.
void AddFittedBox(GameObject& piece) {
    auto* box = piece.AddComponent<BoxCollider>();
    const auto* renderer = piece.GetComponent<MeshRenderer>();
    if (const Mesh* mesh = renderer ? renderer->mesh() : nullptr) {
        // Corners of (-1, 0, -2) and (3, 2, 2) give a size of (4, 2, 4) and a centre of (1, 1, 0).
        box->set_size(mesh->boundsMax() - mesh->boundsMin());
        box->set_center((mesh->boundsMax() + mesh->boundsMin()) * 0.5f);
    }
}
}  // namespace

void ExplosionEffectOnDrone::Explode() {
    BurntLook::Blacken(renders, blackMaterial);
    for (const Ref<Transform>& part : parts) {
        Transform* piece = part.get();
        if (piece == nullptr) continue;
        GameObject& object = *piece->gameObject();
        // A piece that already has a body keeps it.
        if (object.GetComponent<Rigidbody>() == nullptr) object.AddComponent<Rigidbody>();
        AddFittedBox(object);
        // Once detached, the piece no longer moves with the drone, which is pushed below.
        piece->SetParent(nullptr, true);
    }
    // The push is centred on the drone's own position; a drone without a body gets none.
    if (auto* body = GetComponent<Rigidbody>()) body->AddExplosionForce(kBlastForce, transform()->position(), kBlastRadius);
}

void ExplosionEffectOnDrone::Reflect(Reflector<ExplosionEffectOnDrone>& r) {
    r.base<Behaviour>();
    r.field("blackMaterial", &ExplosionEffectOnDrone::blackMaterial).field("parts", &ExplosionEffectOnDrone::parts);
    r.field("renders", &ExplosionEffectOnDrone::renders);
    r.method("Explode", &ExplosionEffectOnDrone::Explode);
}
DEADEYE_REGISTER(ExplosionEffectOnDrone)

}  // namespace deadeye
