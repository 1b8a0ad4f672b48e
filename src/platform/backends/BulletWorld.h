// The rigid-body simulation on the Bullet library.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/PhysicsBackend.h"

namespace deadeye {

class BulletWorld final : public PhysicsBackend {
public:
    BulletWorld();
    ~BulletWorld() override;

    BodyId AddBody(const std::vector<BodyShape>& shapes, const BodySettings& settings, const BodyPose& pose) override;
    void RemoveBody(BodyId body) override;
    void SetShapes(BodyId body, const std::vector<BodyShape>& shapes) override;
    void Configure(BodyId body, const BodySettings& settings) override;
    void SetPose(BodyId body, const BodyPose& pose) override;
    BodyPose GetPose(BodyId body) const override;
    void SetVelocity(BodyId body, const Vector3& linear, const Vector3& angular) override;
    void GetVelocity(BodyId body, Vector3& linear, Vector3& angular) const override;
    bool IsSleeping(BodyId body) const override;
    JointId AddJoint(BodyId first, BodyId second, const JointSettings& settings) override;
    void RemoveJoint(JointId joint) override;
    void SetGravity(const Vector3& gravity) override;
    void Step(float seconds) override;
    void Contacts(std::vector<BodyContact>& contacts) const override;

private:
    struct Body {
        // The shape the body collides with: its one part when that sits at the body's origin,
        // else a compound of the parts (the pair tests of plain shapes are far cheaper).
        btCollisionShape* shape = nullptr;
        std::unique_ptr<btCompoundShape> compound;
        std::vector<std::unique_ptr<btCollisionShape>> parts;
        std::unique_ptr<btRigidBody> rigid;
        BodySettings settings;
        std::vector<JointId> joints;
        // Awake as the step began: one that falls asleep in it has its box brought up to its
        // final pose once, since the world refreshes only the boxes of awake bodies.
        bool awake = true;
        // The pose last handed in. Only the simulation moves a body away from it, and it
        // moves dynamic bodies only.
        BodyPose placed;
    };
    struct Joint {
        std::unique_ptr<btTypedConstraint> constraint;
        BodyId first = 0, second = 0;
    };

    // Pools for a scene of a few hundred bodies; the library takes more from the heap when
    // a scene outgrows them, so they only need to cover the usual case, and small ones are
    // quick to set up.
    static btDefaultCollisionConstructionInfo PoolSizes();
    void BuildShapes(Body& body, const std::vector<BodyShape>& shapes);
    // Takes the joint out of the world and off both bodies' lists.
    void DropJoint(JointId joint);
    // Mass, inertia, flags and damping from the settings; the body is out of the world.
    void ApplySettings(Body& body);
    // Each body carries its own gravity, so that bodies without it float.
    void ApplyGravity(Body& body);
    // Wakes the bodies whose boxes meet this body's box: what rested on it must fall or
    // follow once it moves or goes.
    void WakeNeighbours(const btRigidBody& rigid);
    static Body& BodyOf(const btRigidBody& rigid) { return *static_cast<Body*>(rigid.getUserPointer()); }
    Body& At(BodyId body) { return bodies_.at(body); }
    const Body& At(BodyId body) const { return bodies_.at(body); }

    btDefaultCollisionConfiguration configuration_{PoolSizes()};
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    std::unordered_map<BodyId, Body> bodies_;
    std::unordered_map<JointId, Joint> joints_;
    BodyId nextId_ = 1;
    JointId nextJoint_ = 1;
};

}  // namespace deadeye
