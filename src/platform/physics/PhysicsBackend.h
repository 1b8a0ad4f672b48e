// The rigid-body simulation behind the physics system: bodies made of boxes, spheres and
// capsules that the system creates, poses, pushes and steps. Only our own types cross
// this boundary; the implementation lives with the other backends.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/WorldShape.h"

namespace deadeye {

// One volume of a body, posed relative to the body's origin. A capsule lies along local +Y.
struct BodyShape {
    ShapeKind kind = ShapeKind::Box;
    Vector3 position{0.f};
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    Vector3 halfExtents{0.f};
    float radius = 0.f;
    float halfSegment = 0.f;
};

enum class BodyMotion { Static, Kinematic, Dynamic };

struct BodySettings {
    BodyMotion motion = BodyMotion::Static;
    float mass = 1.f;
    bool useGravity = true;
    float linearDrag = 0.f;    // per second: velocity shrinks by about this fraction each second
    float angularDrag = 0.05f;
    Vector3 linearFactor{1.f};   // 0 on an axis freezes motion along it
    Vector3 angularFactor{1.f};  // 0 on an axis freezes rotation about it
    // Below both speeds for restSeconds, a dynamic body counts as at rest and may sleep.
    float sleepVelocity = 0.8f;         // metres per second
    float sleepAngularVelocity = 1.f;   // radians per second
    float restSeconds = 2.f;
    // Below a tenth of both speeds the body lies still rather than trembles; then it is at
    // rest after this many seconds instead (0: no different from restSeconds).
    float stillRestSeconds = 0.f;
};

struct BodyPose {
    Vector3 position{0.f};
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
};

enum class JointKind {
    Ball,   // turns every way: its axis swings within a cone and twists a little about itself
    Hinge,  // turns about its axis only, between two angles
};

// A joint between two bodies. Each frame is the joint as seen from one body: a point and a
// turn in that body's own space, both frames together when the bodies stand at rest. The
// joint holds the points together and limits how far the frames turn apart. For a ball its
// axis is the frame's x axis; for a hinge it is the frame's z axis.
struct JointSettings {
    JointKind kind = JointKind::Ball;
    BodyPose frameInFirst;
    BodyPose frameInSecond;
    float swingLimit = 0.f;    // radians the axis may swing away from rest (ball)
    float twistLimit = 0.f;    // radians it may twist either way (ball)
    float lowerAngle = 0.f;    // radians (hinge)
    float upperAngle = 0.f;
    float stiffness = 0.3f;    // share of a gap at the joint closed per step, 0..1
};

// Where two bodies touched in the last step. part is the index of the touching shape in
// the list the body was given.
struct BodyContact {
    std::uint32_t first = 0, second = 0;
    int firstPart = 0, secondPart = 0;
    Vector3 pointOnFirst{0.f}, pointOnSecond{0.f};
    Vector3 normalOnSecond{0.f};  // unit length, from the second body towards the first
    float separation = 0.f;       // negative while they press into each other
};

class PhysicsBackend {
public:
    using BodyId = std::uint32_t;
    using JointId = std::uint32_t;

    virtual ~PhysicsBackend() = default;

    // Bodies are numbered upwards from one in the order they are made; 0 is no body.
    virtual BodyId AddBody(const std::vector<BodyShape>& shapes, const BodySettings& settings, const BodyPose& pose) = 0;
    virtual void RemoveBody(BodyId body) = 0;
    virtual void SetShapes(BodyId body, const std::vector<BodyShape>& shapes) = 0;
    virtual void Configure(BodyId body, const BodySettings& settings) = 0;
    // Moves the body at once, without sweeping through what lies between.
    virtual void SetPose(BodyId body, const BodyPose& pose) = 0;
    virtual BodyPose GetPose(BodyId body) const = 0;
    virtual void SetVelocity(BodyId body, const Vector3& linear, const Vector3& angular) = 0;
    virtual void GetVelocity(BodyId body, Vector3& linear, Vector3& angular) const = 0;
    // A dynamic body that has come to rest sleeps: the simulation stops moving it until a
    // new speed, pose, shape, setting or a change around it (something that touched it
    // moving or going away) wakes it.
    virtual bool IsSleeping(BodyId body) const = 0;
    // Joins two bodies; a joint goes by itself when either body is removed.
    virtual JointId AddJoint(BodyId first, BodyId second, const JointSettings& settings) = 0;
    // Parts the bodies again; a joint that went with one of its bodies is left alone.
    virtual void RemoveJoint(JointId joint) = 0;
    virtual void SetGravity(const Vector3& gravity) = 0;
    // Advances the simulation by exactly seconds of game time.
    virtual void Step(float seconds) = 0;
    // The points at which bodies touch after the last step, in no particular order.
    virtual void Contacts(std::vector<BodyContact>& contacts) const = 0;
};

// The simulation the engine ships with.
std::unique_ptr<PhysicsBackend> MakeDefaultPhysicsBackend();

}  // namespace deadeye
