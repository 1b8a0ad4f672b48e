// A sphere-shaped collider.
#pragma once

#include "platform/physics/Collider.h"

namespace deadeye {

class SphereCollider : public Collider {
public:
    // In the transform's local units; the largest scale axis scales it.
    float radius() const { return radius_; }
    void set_radius(float radius);

    WorldShape worldShape() const override;

    static void Reflect(Reflector<SphereCollider>& r);

private:
    float radius_ = 0.5f;
};

}  // namespace deadeye
