// What a behaviour's collision hooks are told about the collider its own one touched.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/physics/ContactPoint.h"

namespace deadeye {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Ref<Collider> collider;    // the other collider
    Ref<Rigidbody> rigidbody;  // the body it belongs to, if any
    Ref<Transform> transform;  // its transform
    Ref<GameObject> gameObject;
    // This side's velocity minus the other's as the step began: how fast they came together.
    Vector3 relativeVelocity{0.f};
    // Where they touch; empty when they parted.
    std::vector<ContactPoint> contacts;
};

}  // namespace deadeye
