// An upright capsule that game code walks with Move: it slides along the colliders it runs
// into instead of passing through them, and reports whether it stands on something.
#pragma once

#include "platform/physics/Collider.h"

namespace deadeye {

class PhysicsSystem;

class CharacterController : public Collider {
public:
    enum CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

    float height() const { return height_; }
    void set_height(float height);
    float radius() const { return radius_; }
    void set_radius(float radius);

    // Moves by motion (world units), pushed back out of the solid colliders it would enter;
    // returns the CollisionFlags of the sides that touched something.
    int Move(const Vector3& motion);
    // Distance actually moved by the last Move over the frame's (or fixed step's) time.
    const Vector3& velocity() const { return velocity_; }
    bool isGrounded() const { return (collisionFlags_ & Below) != 0; }
    int collisionFlags() const { return collisionFlags_; }

    WorldShape worldShape() const override;

    static void Reflect(Reflector<CharacterController>& r);

private:
    // Pushes the capsule out of the solid colliders it overlaps, noting which sides touched.
    void ResolvePenetration(PhysicsSystem& physics);

    float height_ = 2.f;
    float radius_ = 0.5f;
    Vector3 velocity_{0.f};
    int collisionFlags_ = None;
};

}  // namespace deadeye
