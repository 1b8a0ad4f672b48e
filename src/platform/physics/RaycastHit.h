// What a ray struck: the collider, where, facing which way and how far along the ray.
#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace deadeye {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the body the collider belongs to, if any
    Ref<Transform> transform;  // the struck collider's transform
    Vector3 point{0.f};
    Vector3 normal{0.f};       // of the struck surface, unit length
    float distance = 0.f;      // from the ray's origin, in world units
};

}  // namespace deadeye
