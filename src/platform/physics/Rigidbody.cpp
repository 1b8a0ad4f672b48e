// Rigid-body settings, forces and registration.
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Holds a body's settings, gathers forces and keeps it registered with the physics system of its
// world. Setters for mass, drag, gravity, constraints and sleep store their value and raise a
// changed flag, and Settings turns the stored values into the form the simulation takes. AddForce
// either changes the velocity at once or adds to pending sums that ApplyPendingForces later folds
// in. Enabling registers the body; disabling or destroying it removes it.
Rigidbody::~Rigidbody() {
    // Null once OnDisable has run, so a body already disabled is not removed twice.
    if (system_ != nullptr) system_->Remove(this);
}

void Rigidbody::set_mass(float mass) {
    // Not a number, or infinite, would spread through every contact: the mass stays as it was.
    if (!std::isfinite(mass)) {
        Log::Line("Rigidbody: ", gameObject()->name(), " refused the mass ", mass);
        return;
    }
    // AddForce and ApplyPendingForces divide by the mass, so zero and negative values become this
    // small positive floor.
    mass_ = std::max(mass, 1e-7f);
    SettingsChanged();
}

void Rigidbody::set_drag(float drag) {
    drag_ = std::max(drag, 0.f);
    SettingsChanged();
}

void Rigidbody::set_angularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.f);
    SettingsChanged();
}

void Rigidbody::set_useGravity(bool useGravity) {
    useGravity_ = useGravity;
    SettingsChanged();
}

void Rigidbody::set_isKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    SettingsChanged();
}

void Rigidbody::set_constraints(int constraints) {
    // Bits outside the six axis flags are dropped: 17 is stored as 16, FreezeRotationX.
    constraints_ = constraints & FreezeAll;
    SettingsChanged();
}

void Rigidbody::set_freezeRotation(bool freeze) {
    // Position bits survive either way: from 2, freezing gives 114 and releasing gives 2 again.
    set_constraints(freeze ? constraints_ | FreezeRotation : constraints_ & ~FreezeRotation);
}

void Rigidbody::set_sleepThresholds(float velocity, float angularVelocity, float restSeconds) {
    // All three values are checked before any is stored, so one bad value leaves the whole old set
    // in force.
    const bool usable = std::isfinite(velocity) && std::isfinite(angularVelocity) && std::isfinite(restSeconds) &&
                        velocity >= 0.f && angularVelocity >= 0.f && restSeconds > 0.f;
    if (!usable) {
        Log::Line("Rigidbody: ", gameObject()->name(), " refused the sleep thresholds ", velocity, ", ", angularVelocity,
                  " and ", restSeconds);
        return;
    }
    sleepVelocity_ = velocity;
    sleepAngularVelocity_ = angularVelocity;
    sleepRestSeconds_ = restSeconds;
    SettingsChanged();
}

void Rigidbody::set_stillRestSeconds(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.f) {
        Log::Line("Rigidbody: ", gameObject()->name(), " refused the still rest ", seconds);
        return;
    }
    stillRestSeconds_ = seconds;
    SettingsChanged();
}

Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::MovePosition(const Vector3& position) { transform()->set_position(position); }
void Rigidbody::MoveRotation(const Quaternion& rotation) { transform()->set_rotation(rotation); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: velocity_ += force / mass_; break;
    case ForceMode::VelocityChange: velocity_ += force; break;
    }
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (isKinematic_) return;
    const Vector3 bodyCentre = position();
    // Distance to the nearest point of the body's own colliders, or to its origin without any.
    float distance = Vec3::Distance(centre, bodyCentre);
    // The search also finds colliders of bodies nested below, which attachedRigidbody filters out.
    // Starting from the origin's distance, a collider can only shorten it.
    for (Collider* collider : GetComponentsInChildren<Collider>())
        if (collider->isActiveAndEnabled() && collider->attachedRigidbody() == this)
            distance = std::min(distance, Vec3::Distance(centre, collider->ClosestPoint(centre)));
    if (radius > 0.f && distance > radius) return;
    // With force 100 and radius 10, a body 4 away gets 60.
    const float strength = radius > 0.f ? force * (1.f - distance / radius) : force;
    // Only the direction uses the lowered point; the falloff above keeps the real centre.
    const Vector3 source = centre - Vec3::up * upwardsModifier;
    Vector3 direction = Vec3::Normalized(bodyCentre - source);
    // A body exactly at the lowered point has no direction away from it, so it is pushed straight
    // up.
    if (direction == Vec3::zero) direction = Vec3::up;
    AddForce(direction * strength, mode);
}

void Rigidbody::ApplyPendingForces(float seconds) {
    // Only the force is divided by mass: force 10 on mass 2 over 0.02 seconds adds 0.1 to the
    // velocity.
    velocity_ += (pendingForce_ / mass_ + pendingAcceleration_) * seconds;
    // Cleared so that the next step does not apply the same push again.
    pendingForce_ = pendingAcceleration_ = Vec3::zero;
}

BodySettings Rigidbody::Settings() const {
    BodySettings s;
    s.motion = isKinematic_ ? BodyMotion::Kinematic : BodyMotion::Dynamic;
    s.mass = mass_;
    s.useGravity = useGravity_;
    s.linearDrag = drag_;
    s.angularDrag = angularDrag_;
    s.sleepVelocity = sleepVelocity_;
    s.sleepAngularVelocity = sleepAngularVelocity_;
    s.restSeconds = sleepRestSeconds_;
    s.stillRestSeconds = stillRestSeconds_;
    for (int axis = 0; axis < 3; ++axis) {
        // The shift walks the X, Y and Z bits in turn. Constraints of 20 (4 and 16) give linear
        // factors 1, 0, 1 and angular factors 0, 1, 1.
        s.linearFactor[axis] = (constraints_ & (FreezePositionX << axis)) ? 0.f : 1.f;
        s.angularFactor[axis] = (constraints_ & (FreezeRotationX << axis)) ? 0.f : 1.f;
    }
    return s;
}

void Rigidbody::OnEnable() {
    // Kept so that removal later reaches the same system the body was added to.
    system_ = &PhysicsSystem::Of(gameObject()->world());
    system_->Add(this);
}

void Rigidbody::OnDisable() {
    if (system_ != nullptr) system_->Remove(this);
    system_ = nullptr;
}

void Rigidbody::Reflect(Reflector<Rigidbody>& r) {
    r.base<Behaviour>();
    // Bound straight to the members, not through the setters; sleep thresholds and velocities are
    // not listed.
    r.field("mass", &Rigidbody::mass_);
    r.field("drag", &Rigidbody::drag_);
    r.field("angularDrag", &Rigidbody::angularDrag_);
    r.field("useGravity", &Rigidbody::useGravity_);
    r.field("isKinematic", &Rigidbody::isKinematic_);
    r.field("constraints", &Rigidbody::constraints_);
}

DEADEYE_REGISTER(Rigidbody)

}  // namespace deadeye
