// A body the simulation moves: gravity, forces and collisions drive it in the fixed step
// and it writes its pose back to its transform. A kinematic body follows its transform
// instead and pushes dynamic bodies out of its way. Its colliders are those on its object
// and below it that have no nearer body of their own.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"
#include "platform/physics/PhysicsBackend.h"

namespace deadeye {

template <class T>
class Reflector;
class PhysicsSystem;

enum class ForceMode {
    Force = 0,           // newtons, spread over the next fixed step
    Impulse = 1,         // newton-seconds, at once
    VelocityChange = 2,  // metres per second, at once, whatever the mass
    Acceleration = 5,    // metres per second squared, over the next fixed step, whatever the mass
};

// Bits of Rigidbody::constraints.
enum RigidbodyConstraints : int {
    FreezeNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Behaviour {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void set_mass(float mass);
    float drag() const { return drag_; }
    void set_drag(float drag);
    float angularDrag() const { return angularDrag_; }
    void set_angularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void set_useGravity(bool useGravity);
    bool isKinematic() const { return isKinematic_; }
    void set_isKinematic(bool kinematic);
    int constraints() const { return constraints_; }
    void set_constraints(int constraints);
    bool freezeRotation() const { return (constraints_ & FreezeRotation) == FreezeRotation; }
    void set_freezeRotation(bool freeze);
    // Below both speeds (metres and radians per second) for restSeconds, with everything it
    // is jointed to, the body is at rest and sleeps. Speeds that are not finite or below
    // zero, and rests that are not positive numbers, are refused.
    float sleepVelocity() const { return sleepVelocity_; }
    float sleepAngularVelocity() const { return sleepAngularVelocity_; }
    float sleepRestSeconds() const { return sleepRestSeconds_; }
    void set_sleepThresholds(float velocity, float angularVelocity, float restSeconds);
    // Lying still (below a tenth of both sleep speeds) for this many seconds also counts as
    // at rest; 0, the default, asks the same rest of still and trembling bodies. A value that
    // is not finite or below zero is refused.
    float stillRestSeconds() const { return stillRestSeconds_; }
    void set_stillRestSeconds(float seconds);

    // World units per second; as of the last fixed step, or as last set.
    const Vector3& velocity() const { return velocity_; }
    void set_velocity(const Vector3& velocity) { velocity_ = velocity; }
    // Radians per second about each world axis.
    const Vector3& angularVelocity() const { return angularVelocity_; }
    void set_angularVelocity(const Vector3& velocity) { angularVelocity_ = velocity; }

    // At rest, so the simulation leaves it alone until something wakes it: a new velocity, a
    // force, a move, a change of its settings or shape, or what held it moving or going.
    bool IsSleeping() const { return sleeping_; }

    Vector3 position() const;
    Quaternion rotation() const;
    // Places the body (and its transform) at once.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // Pushes the body through its centre; kinematic bodies ignore forces.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // An explosion at centre: the push points away from a point upwardsModifier below the
    // centre (so it lifts the body too) and weakens linearly from full at the centre to
    // nothing at radius, measured to the nearest point of the body's colliders. A body
    // beyond the radius is not touched; a radius of 0 reaches everywhere at full force.
    void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<Rigidbody>& r);

private:
    friend class PhysicsSystem;
    BodySettings Settings() const;
    void SettingsChanged() { settingsChanged_ = true; }
    // Folds forces gathered since the last step into the velocity, for a step of seconds.
    void ApplyPendingForces(float seconds);

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = FreezeNone;
    float sleepVelocity_ = BodySettings{}.sleepVelocity;
    float sleepAngularVelocity_ = BodySettings{}.sleepAngularVelocity;
    float sleepRestSeconds_ = BodySettings{}.restSeconds;
    float stillRestSeconds_ = BodySettings{}.stillRestSeconds;
    Vector3 velocity_{0.f};
    Vector3 angularVelocity_{0.f};
    Vector3 pendingForce_{0.f};
    Vector3 pendingAcceleration_{0.f};

    // State the physics system keeps for the body while it is enabled.
    PhysicsSystem* system_ = nullptr;
    int slot_ = -1;                    // its place in that system's body table
    PhysicsBackend::BodyId body_ = 0;  // 0 until the next fixed step creates it
    std::vector<BodyShape> shapes_;    // as last handed to the simulation
    bool settingsChanged_ = false;
    unsigned long writtenPose_ = 0;    // transform pose version after the last write-back
    bool sleeping_ = false;            // asleep as of the last fixed step
    // The speeds the simulation holds, as last handed to it or read from it, when known: the
    // same speeds are not handed again.
    Vector3 heldVelocity_{0.f}, heldAngularVelocity_{0.f};
    bool heldKnown_ = false;
};

}  // namespace deadeye
