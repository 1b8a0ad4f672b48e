// Moving a capsule through solid colliders by pushing it back out of them.
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {
// Contact within this gap still counts as touching, so standing still on the ground keeps
// the controller grounded.
constexpr float kContactSkin = 0.01f;
constexpr int kResolveIterations = 4;
constexpr int kMaxSubSteps = 64;
// Projection rounds for the capsule's nearest point on what it presses against.
constexpr int kClosestRounds = 6;
// A contact normal steeper than this (its y component) is ground below or a ceiling above.
constexpr float kFloorNormal = 0.7f;
}  // namespace

void CharacterController::set_height(float height) {
    height_ = height;
    ShapeChanged();
}

void CharacterController::set_radius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

WorldShape CharacterController::worldShape() const {
    return CapsuleCollider::ShapeOn(*transform(), center(), radius_, height_, 1);
}

int CharacterController::Move(const Vector3& motion) {
    Transform& t = *transform();
    const Vector3 start = t.position();
    PhysicsSystem& physics = PhysicsSystem::Of(gameObject()->world());
    collisionFlags_ = None;
    // Short sub-steps, so a long move cannot carry the capsule clean through a thin wall.
    const float length = glm::length(motion);
    if (!std::isfinite(length)) {
        // A broken motion (a division by zero upstream) moves nothing.
        velocity_ = Vec3::zero;
        return collisionFlags_;
    }
    const int steps = std::clamp(static_cast<int>(std::ceil(length / (0.5f * std::max(radius_, 0.05f)))), 1, kMaxSubSteps);
    for (int step = 0; step < steps; ++step) {
        t.set_position(t.position() + motion / static_cast<float>(steps));
        ResolvePenetration(physics);
    }
    // The last push out is taken into the tables now, while it is the only change.
    physics.SyncMoved(this);
    velocity_ = Time::deltaTime > 0.f ? (t.position() - start) / Time::deltaTime : Vec3::zero;
    return collisionFlags_;
}

void CharacterController::ResolvePenetration(PhysicsSystem& physics) {
    Transform& t = *transform();
    for (int iteration = 0; iteration < kResolveIterations; ++iteration) {
        const WorldShape capsule = worldShape();
        const Vector3 a = capsule.center - capsule.axis() * capsule.halfSegment;
        const Vector3 b = capsule.center + capsule.axis() * capsule.halfSegment;
        physics.SyncMoved(this);
        Bounds reach = capsule.bounds();
        reach.extents += Vector3(kContactSkin);
        Vector3 correction{0.f};
        for (Collider* other : physics.CollidersNear(reach)) {
            if (other == this || other->isTrigger() || other->transform()->IsChildOf(&t)) continue;
            const WorldShape shape = physics.ShapeOf(other);
            Vector3 onSegment = capsule.center, onShape{0.f};
            shape.ClosestToSegment(a, b, kClosestRounds, onSegment, onShape);
            const Vector3 gap = onSegment - onShape;
            const float distance = glm::length(gap);
            if (distance >= capsule.radius + kContactSkin) continue;
            Vector3 normal = distance > 1e-6f ? gap / distance : Vec3::Normalized(onSegment - shape.center);
            if (normal == Vec3::zero) normal = Vec3::up;
            correction += normal * std::max(0.f, capsule.radius - distance);
            collisionFlags_ |= normal.y > kFloorNormal ? Below : (normal.y < -kFloorNormal ? Above : Sides);
        }
        if (correction == Vec3::zero) break;
        t.set_position(t.position() + correction);
    }
}

void CharacterController::Reflect(Reflector<CharacterController>& r) {
    r.base<Collider>();
    r.field("height", &CharacterController::height_);
    r.field("radius", &CharacterController::radius_);
}

DEADEYE_REGISTER(CharacterController)

}  // namespace deadeye
