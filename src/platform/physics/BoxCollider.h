// A box-shaped collider.
#pragma once

#include "platform/physics/Collider.h"

namespace deadeye {

class BoxCollider : public Collider {
public:
    // Edge lengths in the transform's local space, scaled by it.
    const Vector3& size() const { return size_; }
    void set_size(const Vector3& size);

    WorldShape worldShape() const override;

    static void Reflect(Reflector<BoxCollider>& r);

private:
    Vector3 size_{1.f};
};

}  // namespace deadeye
