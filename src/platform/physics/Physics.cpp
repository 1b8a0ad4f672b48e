// The query facade over the current world's physics system.
#include "platform/physics/Physics.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace deadeye {

namespace {
PhysicsSystem& Current() { return PhysicsSystem::Of(World::Current()); }
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      unsigned layerMask, QueryTriggerInteraction triggers) {
    return Current().Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, unsigned layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Current().Raycast(origin, direction, maxDistance, layerMask, triggers, ignored);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            unsigned layerMask, QueryTriggerInteraction triggers) {
    return Current().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius, unsigned layerMask,
                                              QueryTriggerInteraction triggers) {
    return Current().OverlapSphere(centre, radius, layerMask, triggers);
}

Vector3 Physics::gravity() { return Current().gravity(); }
void Physics::set_gravity(const Vector3& gravity) { Current().set_gravity(gravity); }
bool Physics::queriesHitTriggers() { return Current().queriesHitTriggers; }
void Physics::set_queriesHitTriggers(bool hit) { Current().queriesHitTriggers = hit; }

}  // namespace deadeye
