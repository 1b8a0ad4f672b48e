// Exact geometry of boxes, spheres and capsules in world space.
#include "platform/physics/WorldShape.h"

#include <algorithm>
#include <cmath>

namespace deadeye {

namespace {

// A sweep counts as touching within this gap, far below what a game can tell apart.
constexpr float kSweepContact = 1e-4f;
// Enough rounds of projection for a box against a tilted segment to settle.
constexpr int kSweepRounds = 16;
// Each advance closes the gap left at least by a share of it, so a sweep heading for a
// touch gets there well within these; one that never touches runs off its reach first
// or stops here with no hit.
constexpr int kSweepAdvances = 256;

// Ray against a sphere whose inside does not hold the origin.
bool RaySphere(const Vector3& origin, const Vector3& direction, const Vector3& center, float radius, float& distance) {
    const Vector3 m = origin - center;
    const float b = glm::dot(m, direction);
    const float c = glm::dot(m, m) - radius * radius;
    if (c <= 0.f || b > 0.f) return false;
    const float discriminant = b * b - c;
    if (discriminant < 0.f) return false;
    distance = -b - std::sqrt(discriminant);
    return true;
}

// Two boxes by the separating axis test: they are apart exactly when their shadows on one
// of the fifteen axes (the faces of each, and the crossings of their edges) are apart.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    const glm::mat3 axesA = glm::mat3_cast(a.rotation), axesB = glm::mat3_cast(b.rotation);
    const Vector3 between = b.center - a.center;
    const auto apartAlong = [&](const Vector3& axis) {
        if (glm::dot(axis, axis) < 1e-10f) return false;  // parallel edges give no axis
        float reach = 0.f;
        for (int i = 0; i < 3; ++i)
            reach += a.halfExtents[i] * std::abs(glm::dot(axesA[i], axis)) +
                     b.halfExtents[i] * std::abs(glm::dot(axesB[i], axis));
        return std::abs(glm::dot(between, axis)) > reach;
    };
    for (int i = 0; i < 3; ++i)
        if (apartAlong(axesA[i]) || apartAlong(axesB[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (apartAlong(glm::cross(axesA[i], axesB[j]))) return false;
    return true;
}

}  // namespace

Vector3 ClosestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    const Vector3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    if (lengthSquared <= 0.f) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.f, 1.f);
    return a + ab * t;
}

WorldShape WorldShape::Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents) {
    WorldShape shape;
    shape.kind = ShapeKind::Box;
    shape.center = center;
    shape.rotation = rotation;
    shape.halfExtents = glm::abs(halfExtents);
    return shape;
}

WorldShape WorldShape::Sphere(const Vector3& center, float radius) {
    WorldShape shape;
    shape.kind = ShapeKind::Sphere;
    shape.center = center;
    shape.radius = std::abs(radius);
    return shape;
}

WorldShape WorldShape::Capsule(const Vector3& center, const Quaternion& rotation, float radius, float halfSegment) {
    WorldShape shape;
    shape.kind = ShapeKind::Capsule;
    shape.center = center;
    shape.rotation = rotation;
    shape.radius = std::abs(radius);
    shape.halfSegment = std::max(0.f, halfSegment);
    return shape;
}

Bounds WorldShape::bounds() const {
    switch (kind) {
    case ShapeKind::Box: {
        const glm::mat3 axes = glm::mat3_cast(rotation);
        const Vector3 extents = glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y +
                                glm::abs(axes[2]) * halfExtents.z;
        return {center, extents};
    }
    case ShapeKind::Sphere:
        return {center, Vector3(radius)};
    case ShapeKind::Capsule:
        return {center, glm::abs(axis()) * halfSegment + Vector3(radius)};
    }
    return {};
}

Vector3 WorldShape::ClosestPoint(const Vector3& p) const {
    switch (kind) {
    case ShapeKind::Box: {
        const Vector3 local = glm::inverse(rotation) * (p - center);
        return center + rotation * glm::clamp(local, -halfExtents, halfExtents);
    }
    case ShapeKind::Sphere:
    case ShapeKind::Capsule: {
        const Vector3 core = kind == ShapeKind::Sphere
                                 ? center
                                 : ClosestPointOnSegment(center - axis() * halfSegment, center + axis() * halfSegment, p);
        const Vector3 offset = p - core;
        const float length = glm::length(offset);
        return length <= radius ? p : core + offset * (radius / length);
    }
    }
    return p;
}

bool WorldShape::OverlapsSphere(const Vector3& sphereCenter, float sphereRadius) const {
    const Vector3 offset = ClosestPoint(sphereCenter) - sphereCenter;
    return glm::dot(offset, offset) <= sphereRadius * sphereRadius;
}

bool WorldShape::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                         Vector3& normal) const {
    float t = 0.f;
    switch (kind) {
    case ShapeKind::Box: {
        const Quaternion toLocal = glm::inverse(rotation);
        const Vector3 o = toLocal * (origin - center);
        const Vector3 d = toLocal * direction;
        float enter = -Mathf::Infinity, exit = Mathf::Infinity;
        int enterAxis = -1;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(d[i]) < 1e-12f) {
                if (std::abs(o[i]) > halfExtents[i]) return false;
                continue;
            }
            const float inverse = 1.f / d[i];
            float near = (-halfExtents[i] - o[i]) * inverse;
            float far = (halfExtents[i] - o[i]) * inverse;
            if (near > far) std::swap(near, far);
            if (near > enter) {
                enter = near;
                enterAxis = i;
            }
            exit = std::min(exit, far);
            if (enter > exit) return false;
        }
        if (enterAxis < 0 || enter < 0.f || enter > maxDistance) return false;
        Vector3 localNormal(0.f);
        localNormal[enterAxis] = d[enterAxis] > 0.f ? -1.f : 1.f;
        distance = enter;
        normal = rotation * localNormal;
        return true;
    }
    case ShapeKind::Sphere:
        if (!RaySphere(origin, direction, center, radius, t) || t > maxDistance) return false;
        distance = t;
        normal = glm::normalize(origin + direction * t - center);
        return true;
    case ShapeKind::Capsule: {
        const Vector3 u = axis();
        const Vector3 a = center - u * halfSegment;
        const Vector3 b = center + u * halfSegment;
        const Vector3 inside = origin - ClosestPointOnSegment(a, b, origin);
        if (glm::dot(inside, inside) <= radius * radius) return false;
        float best = Mathf::Infinity;
        Vector3 core{0.f};
        // The side: the infinite cylinder around the axis, limited to the segment.
        const Vector3 m = origin - a;
        const Vector3 mPerp = m - u * glm::dot(m, u);
        const Vector3 dPerp = direction - u * glm::dot(direction, u);
        const float qa = glm::dot(dPerp, dPerp);
        if (qa > 1e-12f) {
            const float qb = glm::dot(mPerp, dPerp);
            const float qc = glm::dot(mPerp, mPerp) - radius * radius;
            const float discriminant = qb * qb - qa * qc;
            if (discriminant >= 0.f) {
                const float side = (-qb - std::sqrt(discriminant)) / qa;
                const float along = glm::dot(m + direction * side, u);
                if (side >= 0.f && along >= 0.f && along <= 2.f * halfSegment) {
                    best = side;
                    core = a + u * along;
                }
            }
        }
        for (const Vector3& cap : {a, b})
            if (RaySphere(origin, direction, cap, radius, t) && t < best) {
                best = t;
                core = cap;
            }
        // Nothing entered at all must not pass for a hit at infinity under an unlimited reach.
        if (best == Mathf::Infinity || best > maxDistance) return false;
        distance = best;
        normal = glm::normalize(origin + direction * best - core);
        return true;
    }
    }
    return false;
}

void WorldShape::ClosestToSegment(const Vector3& a, const Vector3& b, int rounds, Vector3& onSegment,
                                  Vector3& onShape) const {
    onShape = ClosestPoint(onSegment);
    for (int k = 0; k < rounds; ++k) {
        const Vector3 next = ClosestPointOnSegment(a, b, onShape);
        const bool settled = glm::all(glm::equal(next, onSegment));
        onSegment = next;
        if (settled) break;
        onShape = ClosestPoint(onSegment);
    }
}

bool WorldShape::Sweep(const Vector3& a, const Vector3& b, float radius, const Vector3& direction, float maxDistance,
                       float& distance, Vector3& normal, Vector3& point) const {
    // Conservative advancement: moving the volume by its gap to this one can never carry it
    // past the first touch, and the gaps shrink to zero as it closes in.
    const auto gap = [&](float t, Vector3& onSegment, Vector3& onShape) {
        const Vector3 offset = direction * t;
        onSegment = (a + b) * 0.5f + offset;
        ClosestToSegment(a + offset, b + offset, kSweepRounds, onSegment, onShape);
        return glm::length(onSegment - onShape) - radius;
    };
    Vector3 onSegment{0.f}, onShape{0.f};
    float t = 0.f;
    float left = gap(t, onSegment, onShape);
    if (!(left > kSweepContact)) return false;
    for (int advance = 0; advance < kSweepAdvances; ++advance) {
        t += left;
        if (t > maxDistance) return false;
        left = gap(t, onSegment, onShape);
        if (left <= kSweepContact) {
            distance = t;
            point = onShape;
            normal = Vec3::Normalized(onSegment - onShape);
            if (normal == Vec3::zero) normal = -direction;
            return true;
        }
    }
    return false;
}

bool WorldShape::Overlaps(const WorldShape& other) const {
    if (kind == ShapeKind::Box && other.kind == ShapeKind::Box) return BoxesOverlap(*this, other);
    // A round volume is the points within its radius of its core segment.
    if (kind == ShapeKind::Box) return other.Overlaps(*this);
    const float half = kind == ShapeKind::Capsule ? halfSegment : 0.f;
    const Vector3 a = center - axis() * half, b = center + axis() * half;
    Vector3 onSegment = center, onShape{0.f};
    other.ClosestToSegment(a, b, kSweepRounds, onSegment, onShape);
    const Vector3 gap = onSegment - onShape;
    return glm::dot(gap, gap) <= radius * radius;
}

}  // namespace deadeye
