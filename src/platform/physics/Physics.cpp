// The query facade over the current world's physics system.
#include "platform/physics/Physics.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace deadeye {

namespace {
// Forwards game code's static queries and settings to the physics system of whichever world is
// current at the time of the call. Nothing is kept here, so gravity and the trigger setting belong
// to one world, and even reading them adds the system to a world that has none yet.
PhysicsSystem& Current() { return PhysicsSystem::Of(World::Current()); }
}  // namespace

// On a miss, a zero-length direction or a negative maxDistance this returns false and leaves hit
// as it was.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      unsigned layerMask, QueryTriggerInteraction triggers) {
    return Current().Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, unsigned layerMask,
                      QueryTriggerInteraction triggers) {
    // The search still finds the nearest hit, so leaving out the result saves no work.
    RaycastHit ignored;
    return Current().Raycast(origin, direction, maxDistance, layerMask, triggers, ignored);
}

// Hits at equal distance keep the order in which the tree gave them.
std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            unsigned layerMask, QueryTriggerInteraction triggers) {
    return Current().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, unsigned layerMask, QueryTriggerInteraction triggers) {
    // A sphere is a capsule whose two cap centres coincide, hence origin twice.
    return Current().Sweep(origin, origin, radius, direction, maxDistance, layerMask, triggers, hit);
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          RaycastHit& hit, float maxDistance, unsigned layerMask, QueryTriggerInteraction triggers) {
    return Current().Sweep(point1, point2, radius, direction, maxDistance, layerMask, triggers, hit);
}

// A negative radius gives an empty list; the colliders found are not sorted by distance.
std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius, unsigned layerMask,
                                              QueryTriggerInteraction triggers) {
    return Current().OverlapSphere(centre, radius, layerMask, triggers);
}

Vector3 Physics::gravity() { return Current().gravity(); }
void Physics::set_gravity(const Vector3& gravity) { Current().set_gravity(gravity); }
bool Physics::queriesHitTriggers() { return Current().queriesHitTriggers; }
void Physics::set_queriesHitTriggers(bool hit) { Current().queriesHitTriggers = hit; }

}  // namespace deadeye
