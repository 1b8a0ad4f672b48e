// A capsule-shaped collider: a cylinder with hemispherical caps along one local axis.
#pragma once

#include "platform/physics/Collider.h"

namespace deadeye {

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void set_radius(float radius);
    // End to end, caps included; never less than the diameter.
    float height() const { return height_; }
    void set_height(float height);
    // The local axis it lies along: 0 X, 1 Y, 2 Z.
    int direction() const { return direction_; }
    void set_direction(int direction);

    WorldShape worldShape() const override;

    static void Reflect(Reflector<CapsuleCollider>& r);

    // The volume of a capsule along a local axis of a transform; shared with the character controller.
    static WorldShape ShapeOn(const Transform& transform, const Vector3& center, float radius, float height, int direction);

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace deadeye
