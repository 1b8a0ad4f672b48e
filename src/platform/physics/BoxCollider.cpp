// Box collider volume.
#include "platform/physics/BoxCollider.h"

#include "platform/core/Transform.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Stores a box as local edge lengths and derives its world volume on request, so a resize needs
// only to report the change.
void BoxCollider::set_size(const Vector3& size) {
    size_ = size;
    ShapeChanged();
}

WorldShape BoxCollider::worldShape() const {
    const Transform& t = *transform();
    // Edge 2 under scale 3 gives half extent 2 * 0.5 * 3 = 3.
    return WorldShape::Box(t.TransformPoint(center()), t.rotation(), size_ * 0.5f * t.lossyScale());
}

void BoxCollider::Reflect(Reflector<BoxCollider>& r) {
    r.base<Collider>();
    r.field("size", &BoxCollider::size_);
}

DEADEYE_REGISTER(BoxCollider)

}  // namespace deadeye
