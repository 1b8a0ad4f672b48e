// One point where two colliders touch, as seen from one of them.
#pragma once

#include "platform/math/Math.h"

namespace deadeye {

struct ContactPoint {
    Vector3 point{0.f};   // on the other collider's surface
    Vector3 normal{0.f};  // unit length, from the other collider towards this one
    float separation = 0.f;  // negative while they press into each other
};

}  // namespace deadeye
