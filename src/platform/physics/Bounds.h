// An axis-aligned box in world space: what colliders report as their extent and what the
// query tree is built from.
#pragma once

#include "platform/math/Math.h"

namespace deadeye {

struct Bounds {
    Vector3 center{0.f};
    Vector3 extents{0.f};  // half the size on each axis

    static Bounds FromMinMax(const Vector3& min, const Vector3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.f; }

    bool Contains(const Vector3& point) const {
        const Vector3 d = glm::abs(point - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& other) const {
        const Vector3 d = glm::abs(other.center - center);
        const Vector3 reach = extents + other.extents;
        return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
    }
    // Grows to include the other box.
    void Encapsulate(const Bounds& other) { *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max())); }
};

}  // namespace deadeye
