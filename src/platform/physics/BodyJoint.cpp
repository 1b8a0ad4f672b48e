// Joint limits, rest pose and registration.
#include "platform/physics/BodyJoint.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {

float Radians(float degrees, float fallback) {
    return glm::radians(std::isfinite(degrees) ? degrees : fallback);
}

}  // namespace

BodyJoint::~BodyJoint() {
    if (system_ != nullptr) system_->Remove(this);
}

Rigidbody* BodyJoint::body() const { return GetComponent<Rigidbody>(); }

JointSettings BodyJoint::Settings(const Rigidbody& own, const Rigidbody& connected) {
    const Transform& mine = *own.transform();
    const Transform& theirs = *connected.transform();
    if (!rested_) {
        const Quaternion toTheirs = glm::inverse(theirs.rotation());
        restInConnected_ = {toTheirs * (mine.position() - theirs.position()), toTheirs * mine.rotation()};
        rested_ = true;
    }
    // A hinge turns about the frame's z axis, a ball twists about its x axis (a quarter turn
    // about y brings x onto z).
    const Vector3 unit = Vec3::Normalized(axis) == Vec3::zero ? Vec3::right : Vec3::Normalized(axis);
    Quaternion turn = Quat::LookRotation(unit);
    if (kind == JointKind::Ball) turn = turn * Quat::AngleAxis(-90.f, Vec3::up);
    const BodyPose frame{anchor, turn};
    JointSettings s;
    s.kind = kind;
    s.frameInFirst = frame;
    s.frameInSecond = {restInConnected_.position + restInConnected_.rotation * frame.position,
                       restInConnected_.rotation * frame.rotation};
    s.swingLimit = std::clamp(Radians(swingLimit, 45.f), 0.f, glm::pi<float>());
    s.twistLimit = std::clamp(Radians(twistLimit, 20.f), 0.f, glm::pi<float>());
    // The simulation measures a hinge's angle as the connected body's turn against this one,
    // the opposite way to the limits here.
    const float lower = Radians(lowerAngle, 0.f), upper = std::max(Radians(upperAngle, 0.f), lower);
    s.lowerAngle = -upper;
    s.upperAngle = -lower;
    s.stiffness = std::isfinite(stiffness) ? std::clamp(stiffness, 0.f, 1.f) : 0.3f;
    return s;
}

void BodyJoint::OnEnable() {
    system_ = &PhysicsSystem::Of(gameObject()->world());
    system_->Add(this);
}

void BodyJoint::OnDisable() {
    if (system_ != nullptr) system_->Remove(this);
    system_ = nullptr;
}

void BodyJoint::Reflect(Reflector<BodyJoint>& r) {
    r.base<Behaviour>();
    r.field("connectedBody", &BodyJoint::connectedBody);
    r.field("kind", &BodyJoint::kind);
    r.field("anchor", &BodyJoint::anchor);
    r.field("axis", &BodyJoint::axis);
    r.field("swingLimit", &BodyJoint::swingLimit);
    r.field("twistLimit", &BodyJoint::twistLimit);
    r.field("lowerAngle", &BodyJoint::lowerAngle);
    r.field("upperAngle", &BodyJoint::upperAngle);
    r.field("stiffness", &BodyJoint::stiffness);
}

DEADEYE_REGISTER(BodyJoint)

}  // namespace deadeye
