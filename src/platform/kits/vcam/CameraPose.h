// Where a camera stands, where it looks and how wide it sees (vertical degrees).
#pragma once

#include "platform/math/Math.h"

namespace deadeye {

struct CameraPose {
    Vector3 position{0.f};
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    float fieldOfView = 60.f;
};

}  // namespace deadeye
