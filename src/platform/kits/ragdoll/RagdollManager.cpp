// The humanoid ragdoll: bones turned into bodies when it starts, held together at their joints.
#include "platform/kits/ragdoll/RagdollManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kits/ragdoll/HumanBone.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {

// Solver passes per physics step: a chain of bones settles within a few.
constexpr int kJointIterations = 8;

}  // namespace

void RagdollManager::StartRagdoll() { StartRagdoll({}, Vec3::zero, Vec3::zero); }

void RagdollManager::StartRagdoll(const std::vector<int>& hitParts, const Vector3& partForce,
                                  const Vector3& overallForce) {
    if (!started_) MakeBodies();
    // One push that is not finite would spread through the joints to every bone.
    const bool partPush = Vec3::IsFinite(partForce), overallPush = Vec3::IsFinite(overallForce);
    if (!partPush || !overallPush) Log::Line("RagdollManager: ", gameObject()->name(), " left out a push that is not finite");
    if (partPush)
        for (int part : hitParts)
            if (Rigidbody* body = BoneBody(part)) body->AddForce(partForce, ForceMode::Impulse);
    if (overallPush)
        for (const Ref<Rigidbody>& body : bodies_)
            if (body) body->AddForce(overallForce, ForceMode::Impulse);
}

Rigidbody* RagdollManager::BoneBody(int index) const {
    if (index < 0 || index >= static_cast<int>(bodies_.size())) return nullptr;
    return bodies_[static_cast<std::size_t>(index)].get();
}

void RagdollManager::MakeBodies() {
    started_ = true;
    // A mass of zero, below zero or not a number would turn every bone's pose to NaN through
    // the joint impulses.
    const bool usableMass = std::isfinite(boneMass) && boneMass > 0.f;
    if (!usableMass)
        Log::Line("RagdollManager: ", gameObject()->name(), " has the bone mass ", boneMass, "; using ", kDefaultBoneMass);
    const float mass = usableMass ? boneMass : kDefaultBoneMass;
    const int count = static_cast<int>(ragdollBones.size());
    // Joints are measured while the skeleton still stands as animated.
    joints_.clear();
    for (int bone = 0; bone < count; ++bone) {
        if (!ragdollBones[static_cast<std::size_t>(bone)]) continue;
        // A bone whose parent is missing hangs from the nearest bone above it that exists.
        int parent = bone < kHumanBoneCount ? kHumanBoneParent[bone] : 0;
        while (parent >= 0 && (parent >= count || !ragdollBones[static_cast<std::size_t>(parent)]))
            parent = parent < kHumanBoneCount ? kHumanBoneParent[parent] : -1;
        if (parent < 0 || parent == bone) continue;
        Transform* child = ragdollBones[static_cast<std::size_t>(bone)].get();
        Transform* holder = ragdollBones[static_cast<std::size_t>(parent)].get();
        const Vector3 joint = (child->position() + holder->position()) * 0.5f;
        joints_.push_back({bone, parent, child->InverseTransformPoint(joint), holder->InverseTransformPoint(joint)});
    }
    bodies_.assign(ragdollBones.size(), Ref<Rigidbody>());
    for (int bone = 0; bone < count; ++bone) {
        Transform* t = ragdollBones[static_cast<std::size_t>(bone)].get();
        if (t == nullptr) continue;
        if (t != transform()) t->SetParent(transform(), true);
        Rigidbody* body = t->gameObject()->GetComponent<Rigidbody>();
        if (body == nullptr) body = t->gameObject()->AddComponent<Rigidbody>();
        body->set_mass(mass);
        body->set_isKinematic(false);
        body->set_useGravity(true);
        body->set_enabled(true);
        bodies_[static_cast<std::size_t>(bone)] = body;
    }
}

void RagdollManager::FixedUpdate() {
    if (started_) HoldJoints();
}

void RagdollManager::HoldJoints() {
    const float step = std::max(Time::fixedDeltaTime, 1e-4f);
    const float stiffness = std::isfinite(jointStiffness) ? std::clamp(jointStiffness, 0.f, 1.f) : kDefaultJointStiffness;
    for (int pass = 0; pass < kJointIterations; ++pass)
        for (const Joint& joint : joints_) {
            Rigidbody* child = BoneBody(joint.bone);
            Rigidbody* holder = BoneBody(joint.parent);
            if (child != nullptr && holder != nullptr) HoldJoint(joint, *child, *holder, step, stiffness);
        }
}

void RagdollManager::HoldJoint(const Joint& joint, Rigidbody& child, Rigidbody& holder, float step, float stiffness) {
    // A ball joint solved by one impulse at the joint point: the two points that must meet
    // are brought together by a share of their gap per step, and their relative motion there
    // is stopped. Each bone turns as a rod of its own reach about its centre (I = m r^2 / 3).
    const Vector3 rc = child.transform()->TransformPoint(joint.anchorInBone) - child.transform()->position();
    const Vector3 rh = holder.transform()->TransformPoint(joint.anchorInParent) - holder.transform()->position();
    const Vector3 gap = (holder.transform()->position() + rh) - (child.transform()->position() + rc);
    const Vector3 relative = (child.velocity() + glm::cross(child.angularVelocity(), rc)) -
                             (holder.velocity() + glm::cross(holder.angularVelocity(), rh));
    const auto inverseInertia = [](const Rigidbody& body, const Vector3& r) {
        return 3.f / (body.mass() * std::max(glm::dot(r, r), 1e-4f));
    };
    const float ic = inverseInertia(child, rc);
    const float ih = inverseInertia(holder, rh);
    const auto turnPart = [](const Vector3& r, float inverse) {
        return inverse * (glm::dot(r, r) * glm::mat3(1.f) - glm::outerProduct(r, r));
    };
    const glm::mat3 k = (1.f / child.mass() + 1.f / holder.mass()) * glm::mat3(1.f) + turnPart(rc, ic) + turnPart(rh, ih);
    const Vector3 impulse = glm::inverse(k) * (gap * (stiffness / step) - relative);
    child.set_velocity(child.velocity() + impulse / child.mass());
    child.set_angularVelocity(child.angularVelocity() + ic * glm::cross(rc, impulse));
    holder.set_velocity(holder.velocity() - impulse / holder.mass());
    holder.set_angularVelocity(holder.angularVelocity() - ih * glm::cross(rh, impulse));
}

void RagdollManager::Reflect(Reflector<RagdollManager>& r) {
    r.base<Behaviour>();
    r.field("ragdollBones", &RagdollManager::ragdollBones);
    r.field("boneMass", &RagdollManager::boneMass);
    r.field("jointStiffness", &RagdollManager::jointStiffness);
    r.method("StartRagdoll", static_cast<void (RagdollManager::*)()>(&RagdollManager::StartRagdoll));
}

DEADEYE_REGISTER(RagdollManager)

}  // namespace deadeye
