// The world-space form of one collider's volume, with the exact geometry that ray casts,
// overlaps and the character controller's collision use.
#pragma once

#include "platform/math/Math.h"
#include "platform/physics/Bounds.h"

namespace deadeye {

enum class ShapeKind { Box, Sphere, Capsule };

struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center{0.f};
    // Orientation of the volume; a capsule's axis is its local +Y.
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    Vector3 halfExtents{0.f};  // box
    float radius = 0.f;        // sphere and capsule
    float halfSegment = 0.f;   // capsule: half the distance between its two cap centres

    static WorldShape Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents);
    static WorldShape Sphere(const Vector3& center, float radius);
    static WorldShape Capsule(const Vector3& center, const Quaternion& rotation, float radius, float halfSegment);

    Bounds bounds() const;
    Vector3 axis() const { return rotation * Vec3::up; }
    // The point of the volume nearest to p (p itself when inside).
    Vector3 ClosestPoint(const Vector3& p) const;
    bool OverlapsSphere(const Vector3& sphereCenter, float sphereRadius) const;
    // First entry of the ray origin + t * direction (direction of unit length) with
    // 0 <= t <= maxDistance. A ray that starts inside the volume does not hit it, so a ray
    // cast from within a body (a camera inside the player's capsule) passes through.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                 Vector3& normal) const;
    // The nearest points of the volume and the segment a-b (a == b for a point), by
    // alternating projections; onSegment starts from where the caller puts it.
    void ClosestToSegment(const Vector3& a, const Vector3& b, int rounds, Vector3& onSegment, Vector3& onShape) const;
    // Whether the two volumes share any point.
    bool Overlaps(const WorldShape& other) const;
    // First touch of a round volume, the points within radius of the segment a-b (a sphere
    // when a == b, else a capsule), moved along direction (of unit length) up to maxDistance.
    // As with rays, a volume that already touches this one at the start does not hit it.
    // point is where they touch, normal the surface's, pointing back at the moving volume.
    bool Sweep(const Vector3& a, const Vector3& b, float radius, const Vector3& direction, float maxDistance,
               float& distance, Vector3& normal, Vector3& point) const;
};

// The point of the segment a-b nearest to p.
Vector3 ClosestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& p);

}  // namespace deadeye
