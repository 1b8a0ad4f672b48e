// Scene queries and simulation settings of the current world, for game code:
//
//   RaycastHit hit;
//   if (Physics::Raycast(camera->position(), camera->forward(), hit, 2000.f)) ...
#pragma once

#include <vector>

#include "platform/camera/Ray.h"
#include "platform/content/LayerMask.h"
#include "platform/math/Math.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace deadeye {

class Collider;

class Physics {
public:
    // The nearest collider that the ray from origin along direction enters within
    // maxDistance, on the layers of layerMask (by default every layer but "Ignore Raycast").
    // A collider that holds the origin is not hit. direction need not be of unit length.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, unsigned layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        unsigned layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        unsigned layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
    }
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Mathf::Infinity,
                                              unsigned layerMask = LayerMask::kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest collider that a sphere of radius around origin, moved along direction,
    // touches within maxDistance. hit.point is where they touch and hit.distance how far the
    // sphere moved; colliders it already touches at the start are not hit.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, unsigned layerMask = LayerMask::kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same for a capsule whose caps are centred on point1 and point2.
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                            RaycastHit& hit, float maxDistance = Mathf::Infinity,
                            unsigned layerMask = LayerMask::kDefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider whose volume touches the sphere, wherever its centre lies.
    static std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius,
                                                unsigned layerMask = LayerMask::kEverything,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // World units per second squared; (0, -9.81, 0) at start-up.
    static Vector3 gravity();
    static void set_gravity(const Vector3& gravity);
    // Whether queries report triggers when they leave it to this setting; true at start-up.
    static bool queriesHitTriggers();
    static void set_queriesHitTriggers(bool hit);
};

}  // namespace deadeye
