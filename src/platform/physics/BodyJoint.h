// A joint that holds the body on this object to another body at one point, so the two turn
// about it within limits: a ball joint (shoulder, hip, neck) or a hinge (elbow, knee).
//
// The joint is made by the next fixed step once both bodies exist. The pose the two stand
// in at that moment is the joint's rest pose: the limits are measured from it.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/physics/PhysicsBackend.h"

namespace deadeye {

template <class T>
class Reflector;
class PhysicsSystem;
class Rigidbody;

class BodyJoint : public Behaviour {
public:
    ~BodyJoint() override;

    // The body this one hangs from; without one (or while it is disabled) nothing is held.
    Ref<Rigidbody> connectedBody;
    JointKind kind = JointKind::Ball;
    // The joint point, in this object's space.
    Vector3 anchor{0.f};
    // In this object's space: a ball's twist axis (the limb's length), a hinge's turning axis.
    Vector3 axis{1.f, 0.f, 0.f};
    // Degrees: how far a ball's axis swings from rest, and twists either way about itself.
    float swingLimit = 45.f;
    float twistLimit = 20.f;
    // Degrees a hinge turns from rest about its axis; a positive turn about +x takes +y
    // towards +z.
    float lowerAngle = -90.f;
    float upperAngle = 0.f;
    // Share of a gap opened at the joint that is closed per physics step (0..1).
    float stiffness = 0.3f;

    // The body on this object, or null.
    Rigidbody* body() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<BodyJoint>& r);

private:
    friend class PhysicsSystem;
    // The joint for the simulation, between bodies standing as they stand now.
    JointSettings Settings(const Rigidbody& own, const Rigidbody& connected);

    PhysicsSystem* system_ = nullptr;
    Ref<Rigidbody> own_;                          // the body on this object, once found
    int slot_ = -1;                               // its place in that system's joint table
    PhysicsBackend::JointId joint_ = 0;           // 0 while the simulation holds nothing
    PhysicsBackend::BodyId joinedOwn_ = 0;        // the simulation bodies it was made between
    PhysicsBackend::BodyId joinedConnected_ = 0;
    bool rested_ = false;                         // restInConnected_ has been taken
    BodyPose restInConnected_;                    // this body's pose in the connected one's space at rest
};

}  // namespace deadeye
