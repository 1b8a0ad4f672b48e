// A half-line in world space: where it starts and the unit direction it runs in.
#pragma once

#include "platform/math/Math.h"

namespace deadeye {

struct Ray {
    Vector3 origin{0.f};
    Vector3 direction{0.f, 0.f, 1.f};

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace deadeye
