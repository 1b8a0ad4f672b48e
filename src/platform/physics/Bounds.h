// An axis-aligned box in world space: what colliders report as their extent and what the
// query tree is built from.
#pragma once

#include "platform/math/Math.h"

namespace deadeye {

struct Bounds {
    Vector3 center{0.f};
    Vector3 extents{0.f};  // half the size on each axis

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.f; }
};

}  // namespace deadeye
