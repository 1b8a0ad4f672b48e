// Sphere collider volume.
#include "platform/physics/SphereCollider.h"

#include "platform/core/Transform.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Gives a sphere collider its radius and builds its world-space volume from the transform on
// request.
void SphereCollider::set_radius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

WorldShape SphereCollider::worldShape() const {
    const Transform& t = *transform();
    const Vector3 scale = glm::abs(t.lossyScale());
    // A sphere cannot stretch unevenly, so the largest absolute scale wins: radius 0.5 under scale
    // (1, -3, 2) becomes 1.5.
    return WorldShape::Sphere(t.TransformPoint(center()), radius_ * std::max(scale.x, std::max(scale.y, scale.z)));
}

void SphereCollider::Reflect(Reflector<SphereCollider>& r) {
    r.base<Collider>();
    r.field("radius", &SphereCollider::radius_);
}

DEADEYE_REGISTER(SphereCollider)

}  // namespace deadeye
