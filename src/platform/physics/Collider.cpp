// Registration of colliders with the physics system and single-collider ray casts.
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Keeps a collider entered in its world's physics system while it is enabled, and answers rays
// against its volume alone. OnEnable finds the system and registers, and OnDisable removes the
// collider and forgets the system. Shape changes go to that same system and are dropped while
// there is none. The destructor removes a collider that is still registered.
Collider::~Collider() {
    if (system_ != nullptr) system_->Remove(this);
}

void Collider::set_isTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::set_center(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (system_ != nullptr) system_->MarkShapeChanged(this);
}

// The nearest body found decides: if it is disabled the result is null, even when a parent further
// up has an enabled one.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = transform(); t != nullptr; t = t->parent())
        if (auto* body = t->gameObject()->GetComponent<Rigidbody>())
            return body->IsAlive() && body->isActiveAndEnabled() ? body : nullptr;
    return nullptr;
}

bool Collider::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) const {
    const float length = glm::length(direction);
    // Written as a negated comparison so that a NaN distance is rejected along with negative ones.
    if (length <= 0.f || !(maxDistance >= 0.f)) return false;
    // Unit length makes the hit distance a world distance, whatever the length of direction.
    const Vector3 unit = direction / length;
    float distance = 0.f;
    Vector3 normal{0.f};
    if (!worldShape().Raycast(origin, unit, maxDistance, distance, normal)) return false;
    hit.collider = const_cast<Collider*>(this);
    hit.rigidbody = attachedRigidbody();
    hit.transform = transform();
    hit.point = origin + unit * distance;
    hit.normal = normal;
    hit.distance = distance;
    return true;
}

void Collider::OnEnable() {
    system_ = &PhysicsSystem::Of(gameObject()->world());
    system_->Add(this);
}

void Collider::OnDisable() {
    if (system_ != nullptr) system_->Remove(this);
    // Cleared so the destructor does not remove it a second time.
    system_ = nullptr;
}

void Collider::Reflect(Reflector<Collider>& r) {
    r.base<Behaviour>();
    r.field("isTrigger", &Collider::isTrigger_);
    r.field("center", &Collider::center_);
}

DEADEYE_REGISTER(Collider)

}  // namespace deadeye
