// Bodies of boxes, spheres and capsules in a Bullet dynamics world.
#include "platform/backends/BulletWorld.h"

#include <algorithm>
#include <cmath>

namespace deadeye {

namespace {

btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBullet(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
btTransform ToBullet(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
btTransform ToBullet(const BodyPose& pose) { return ToBullet(pose.position, pose.rotation); }

bool AtOrigin(const BodyShape& shape) {
    constexpr float kTolerance = 1e-5f;
    return glm::all(glm::lessThanEqual(glm::abs(shape.position), Vector3(kTolerance))) &&
           std::abs(shape.rotation.w) >= 1.f - kTolerance;
}

std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& first, btRigidBody& second, const JointSettings& s) {
    const btTransform inFirst = ToBullet(s.frameInFirst), inSecond = ToBullet(s.frameInSecond);
    const btScalar stiffness = std::clamp(s.stiffness, 0.f, 1.f);
    if (s.kind == JointKind::Hinge) {
        auto hinge = std::make_unique<btHingeConstraint>(first, second, inFirst, inSecond);
        hinge->setLimit(s.lowerAngle, s.upperAngle);
        hinge->setParam(BT_CONSTRAINT_ERP, stiffness);
        return hinge;
    }
    auto ball = std::make_unique<btConeTwistConstraint>(first, second, inFirst, inSecond);
    ball->setLimit(s.swingLimit, s.swingLimit, s.twistLimit);
    for (int axis = 0; axis < 3; ++axis) ball->setParam(BT_CONSTRAINT_ERP, stiffness, axis);
    return ball;
}

// Our drag takes off about `drag` of the velocity per second; the library's damping is the
// fraction kept per second, applied as a power of the step.
btScalar Damping(float drag) { return static_cast<btScalar>(std::clamp(1.0 - std::exp(-static_cast<double>(drag)), 0.0, 1.0)); }

}  // namespace

std::unique_ptr<PhysicsBackend> MakeDefaultPhysicsBackend() { return std::make_unique<BulletWorld>(); }

btDefaultCollisionConstructionInfo BulletWorld::PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

BulletWorld::BulletWorld() {
    world_.setGravity(btVector3(0, -9.81f, 0));
    // Still scenery and sleeping bodies keep their boxes: each step refreshes only the awake
    // ones, and a pose set from outside refreshes its own (most bodies of a level never move).
    world_.setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() {
    for (auto& [id, joint] : joints_) world_.removeConstraint(joint.constraint.get());
    for (auto& [id, body] : bodies_) world_.removeRigidBody(body.rigid.get());
}

void BulletWorld::BuildShapes(Body& body, const std::vector<BodyShape>& shapes) {
    body.compound.reset();
    body.parts.clear();
    for (const BodyShape& shape : shapes) {
        std::unique_ptr<btCollisionShape> part;
        switch (shape.kind) {
        case ShapeKind::Box: part = std::make_unique<btBoxShape>(ToBullet(shape.halfExtents)); break;
        case ShapeKind::Sphere: part = std::make_unique<btSphereShape>(shape.radius); break;
        case ShapeKind::Capsule: part = std::make_unique<btCapsuleShape>(shape.radius, 2.f * shape.halfSegment); break;
        }
        body.parts.push_back(std::move(part));
    }
    if (shapes.size() == 1 && AtOrigin(shapes.front())) {
        body.shape = body.parts.front().get();
        return;
    }
    body.compound = std::make_unique<btCompoundShape>();
    for (std::size_t i = 0; i < shapes.size(); ++i)
        body.compound->addChildShape(ToBullet(shapes[i].position, shapes[i].rotation), body.parts[i].get());
    body.shape = body.compound.get();
}

void BulletWorld::ApplySettings(Body& body) {
    const BodySettings& s = body.settings;
    btRigidBody& rigid = *body.rigid;
    const bool dynamic = s.motion == BodyMotion::Dynamic;
    const btScalar mass = dynamic ? std::max(s.mass, 1e-4f) : 0.f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        if (!body.parts.empty()) body.shape->calculateLocalInertia(mass, inertia);
        else btSphereShape(0.5f).calculateLocalInertia(mass, inertia);
    }
    rigid.setMassProps(mass, inertia);
    rigid.updateInertiaTensor();
    int flags = rigid.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (s.motion == BodyMotion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (s.motion == BodyMotion::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid.setDamping(Damping(s.linearDrag), Damping(s.angularDrag));
    rigid.setLinearFactor(ToBullet(s.linearFactor));
    rigid.setAngularFactor(ToBullet(s.angularFactor));
    rigid.setSleepingThresholds(s.sleepVelocity, s.sleepAngularVelocity);
    // Dynamic bodies may sleep once at rest (a new speed or pose wakes them); kinematic ones
    // stay awake, so that as they move they wake what they touch.
    rigid.forceActivationState(s.motion == BodyMotion::Kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    rigid.setDeactivationTime(0.f);
}

void BulletWorld::WakeNeighbours(const btRigidBody& rigid) {
    struct Waker : btBroadphaseAabbCallback {
        const btCollisionObject* self = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (object != nullptr && object != self) object->activate();
            return true;
        }
    } waker;
    waker.self = &rigid;
    btVector3 min, max;
    rigid.getAabb(min, max);
    broadphase_.aabbTest(min, max, waker);
}

void BulletWorld::ApplyGravity(Body& body) {
    const bool falls = body.settings.motion == BodyMotion::Dynamic && body.settings.useGravity;
    body.rigid->setGravity(falls ? world_.getGravity() : btVector3(0, 0, 0));
}

PhysicsBackend::BodyId BulletWorld::AddBody(const std::vector<BodyShape>& shapes, const BodySettings& settings,
                                           const BodyPose& pose) {
    const BodyId id = nextId_++;
    Body& body = bodies_[id];
    body.settings = settings;
    body.placed = pose;
    BuildShapes(body, shapes);
    btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, body.shape);
    info.m_startWorldTransform = ToBullet(pose.position, pose.rotation);
    body.rigid = std::make_unique<btRigidBody>(info);
    // Contacts name their bodies by this; the step finds a moving body's entry by the pointer.
    body.rigid->setUserIndex(static_cast<int>(id));
    body.rigid->setUserPointer(&body);
    ApplySettings(body);
    world_.addRigidBody(body.rigid.get());
    ApplyGravity(body);
    return id;
}

void BulletWorld::RemoveBody(BodyId id) {
    auto it = bodies_.find(id);
    if (it == bodies_.end()) return;
    WakeNeighbours(*it->second.rigid);
    while (!it->second.joints.empty()) DropJoint(it->second.joints.back());
    world_.removeRigidBody(it->second.rigid.get());
    bodies_.erase(it);
}

void BulletWorld::SetShapes(BodyId id, const std::vector<BodyShape>& shapes) {
    Body& body = At(id);
    WakeNeighbours(*body.rigid);
    world_.removeRigidBody(body.rigid.get());
    BuildShapes(body, shapes);
    body.rigid->setCollisionShape(body.shape);
    ApplySettings(body);
    world_.addRigidBody(body.rigid.get());
    ApplyGravity(body);
    WakeNeighbours(*body.rigid);
}

void BulletWorld::Configure(BodyId id, const BodySettings& settings) {
    Body& body = At(id);
    world_.removeRigidBody(body.rigid.get());
    body.settings = settings;
    // A body that was dynamic may have been carried off by the simulation.
    body.placed = GetPose(id);
    ApplySettings(body);
    world_.addRigidBody(body.rigid.get());
    ApplyGravity(body);
    WakeNeighbours(*body.rigid);
}

void BulletWorld::SetPose(BodyId id, const BodyPose& pose) {
    Body& body = At(id);
    // Still scenery is handed its own pose again and again: the body already stands there,
    // and its box is current (or is refreshed as the next step begins, for an awake body).
    const bool movedBySimulation = body.settings.motion == BodyMotion::Dynamic;
    if (!movedBySimulation && pose.position == body.placed.position && pose.rotation == body.placed.rotation) return;
    body.placed = pose;
    btRigidBody& rigid = *body.rigid;
    const btTransform transform = ToBullet(pose.position, pose.rotation);
    if (transform == rigid.getWorldTransform() && transform == rigid.getInterpolationWorldTransform()) return;
    // A kinematic body is posed every step and wakes what it pushes by itself; a static or
    // dynamic one placed elsewhere wakes what rested on it where it was and what it lands on.
    const bool wakes = !rigid.isKinematicObject() && !(transform == rigid.getWorldTransform());
    if (wakes) WakeNeighbours(rigid);
    rigid.setWorldTransform(transform);
    rigid.setInterpolationWorldTransform(transform);
    world_.updateSingleAabb(&rigid);
    if (wakes) {
        rigid.activate();
        WakeNeighbours(rigid);
    }
}

BodyPose BulletWorld::GetPose(BodyId id) const {
    const btTransform& transform = At(id).rigid->getWorldTransform();
    return {FromBullet(transform.getOrigin()), FromBullet(transform.getRotation())};
}

void BulletWorld::SetVelocity(BodyId id, const Vector3& linear, const Vector3& angular) {
    btRigidBody& rigid = *At(id).rigid;
    const btVector3 newLinear = ToBullet(linear), newAngular = ToBullet(angular);
    // The speeds it already has (zero for a sleeping body) leave it as it is; others wake it.
    if (newLinear != rigid.getLinearVelocity() || newAngular != rigid.getAngularVelocity()) rigid.activate();
    rigid.setLinearVelocity(newLinear);
    rigid.setAngularVelocity(newAngular);
}

void BulletWorld::GetVelocity(BodyId id, Vector3& linear, Vector3& angular) const {
    const btRigidBody& rigid = *At(id).rigid;
    linear = FromBullet(rigid.getLinearVelocity());
    angular = FromBullet(rigid.getAngularVelocity());
}

bool BulletWorld::IsSleeping(BodyId id) const { return At(id).rigid->getActivationState() == ISLAND_SLEEPING; }

PhysicsBackend::JointId BulletWorld::AddJoint(BodyId first, BodyId second, const JointSettings& settings) {
    Body& a = At(first);
    Body& b = At(second);
    const JointId id = nextJoint_++;
    Joint& joint = joints_[id];
    joint.constraint = MakeConstraint(*a.rigid, *b.rigid, settings);
    joint.first = first;
    joint.second = second;
    // Joined bodies do not collide with each other: the limbs meet at the joint.
    world_.addConstraint(joint.constraint.get(), true);
    a.joints.push_back(id);
    b.joints.push_back(id);
    a.rigid->activate();
    b.rigid->activate();
    return id;
}

void BulletWorld::RemoveJoint(JointId id) {
    auto it = joints_.find(id);
    if (it == joints_.end()) return;
    At(it->second.first).rigid->activate();
    At(it->second.second).rigid->activate();
    DropJoint(id);
}

void BulletWorld::DropJoint(JointId id) {
    auto it = joints_.find(id);
    if (it == joints_.end()) return;
    world_.removeConstraint(it->second.constraint.get());
    for (BodyId end : {it->second.first, it->second.second}) std::erase(At(end).joints, id);
    joints_.erase(it);
}

void BulletWorld::SetGravity(const Vector3& gravity) {
    world_.setGravity(ToBullet(gravity));
    for (auto& [id, body] : bodies_) {
        ApplyGravity(body);
        body.rigid->activate();
    }
}

void BulletWorld::Step(float seconds) {
    if (!(seconds > 0.f)) return;
    // Still scenery never moves, wakes or sleeps: only the other bodies are looked at.
    const btAlignedObjectArray<btRigidBody*>& moving = world_.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) BodyOf(*moving[i]).awake = moving[i]->isActive();
    world_.stepSimulation(seconds, 0);
    // The library lets a body sleep once its time at rest passes one fixed span; a body with
    // a rest of its own, or lying still with a still rest, has that time run faster or
    // slower. A body that moved this step has had its time at rest set back to zero and is
    // left so.
    for (int i = 0; i < moving.size(); ++i) {
        btRigidBody& rigid = *moving[i];
        const Body& body = BodyOf(rigid);
        if (body.awake && !rigid.isActive()) world_.updateSingleAabb(&rigid);
        const BodySettings& s = body.settings;
        const bool still = s.stillRestSeconds > 0.f && rigid.getLinearVelocity().length() < 0.1f * s.sleepVelocity &&
                           rigid.getAngularVelocity().length() < 0.1f * s.sleepAngularVelocity;
        const float rest = still ? std::min(s.restSeconds, s.stillRestSeconds) : s.restSeconds;
        if (rest == gDeactivationTime || rigid.getDeactivationTime() <= 0.f || !rigid.isActive()) continue;
        rigid.setDeactivationTime(rigid.getDeactivationTime() + seconds * (gDeactivationTime / rest - 1.f));
    }
}

void BulletWorld::Contacts(std::vector<BodyContact>& contacts) const {
    contacts.clear();
    // The touching shape of a compound is its child's index; a plain shape is the body's only part.
    const auto part = [](int index) { return std::max(index, 0); };
    for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
        const auto first = static_cast<BodyId>(manifold->getBody0()->getUserIndex());
        const auto second = static_cast<BodyId>(manifold->getBody1()->getUserIndex());
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Points the library keeps just beyond touching (to catch the next step's
            // contact early) are no contact yet.
            if (point.getDistance() > 0.f) continue;
            BodyContact contact;
            contact.first = first;
            contact.second = second;
            contact.firstPart = part(point.m_index0);
            contact.secondPart = part(point.m_index1);
            contact.pointOnFirst = FromBullet(point.getPositionWorldOnA());
            contact.pointOnSecond = FromBullet(point.getPositionWorldOnB());
            contact.normalOnSecond = FromBullet(point.m_normalWorldOnB);
            contact.separation = point.getDistance();
            contacts.push_back(contact);
        }
    }
}

}  // namespace deadeye
