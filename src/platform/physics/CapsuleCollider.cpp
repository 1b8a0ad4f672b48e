// Capsule collider volume.
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Keeps a capsule's local dimensions and turns them into a world volume on request. The setters
// store their value and report through ShapeChanged, while worldShape hands the stored fields to
// the static ShapeOn.
void CapsuleCollider::set_radius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::set_height(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::set_direction(int direction) {
    direction_ = direction;
    ShapeChanged();
}

WorldShape CapsuleCollider::worldShape() const { return ShapeOn(*transform(), center(), radius_, height_, direction_); }

WorldShape CapsuleCollider::ShapeOn(const Transform& transform, const Vector3& center, float radius, float height,
                                    int direction) {
    // The setter stores any value, so the clamp keeps the scale lookups below within three
    // components.
    const int axis = std::clamp(direction, 0, 2);
    // Absolute, so a mirrored transform cannot produce a negative radius.
    const Vector3 scale = glm::abs(transform.lossyScale());
    // The shape's own +Y is the capsule's axis; turn it onto the chosen local axis.
    Quaternion align{1.f, 0.f, 0.f, 0.f};
    if (axis == 0) align = glm::angleAxis(-Mathf::PI / 2.f, Vec3::forward);
    if (axis == 2) align = glm::angleAxis(Mathf::PI / 2.f, Vec3::right);
    const float along = scale[axis];
    // The cross-section stays round under uneven scale by taking the larger of the two factors.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float worldRadius = radius * across;
    // Height 2 and radius 0.5 leave 1 - 0.5 = 0.5; height 0.5 would give -0.25, so it becomes a
    // sphere.
    const float halfSegment = std::max(0.f, 0.5f * height * along - worldRadius);
    return WorldShape::Capsule(transform.TransformPoint(center), transform.rotation() * align, worldRadius, halfSegment);
}

void CapsuleCollider::Reflect(Reflector<CapsuleCollider>& r) {
    r.base<Collider>();
    r.field("radius", &CapsuleCollider::radius_);
    r.field("height", &CapsuleCollider::height_);
    r.field("direction", &CapsuleCollider::direction_);
}

DEADEYE_REGISTER(CapsuleCollider)

}  // namespace deadeye
