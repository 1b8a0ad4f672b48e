// The humanoid ragdoll: bones turned into bodies when it starts, held together by joints.
#include "platform/kits/ragdoll/RagdollManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/kits/ragdoll/HumanBone.h"
#include "platform/log/Log.h"
#include "platform/physics/BodyJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {

// How each bone may turn where it hangs from its parent. Elbows and knees are hinges about
// the character's left-right axis (its +x): a forearm hangs down and folds forwards (+z), a
// calf folds backwards; the rest are ball joints that twist about the bone's length, its
// own y axis.
struct JointShape {
    JointKind kind;
    float swing, twist;   // degrees, ball joints
    float lower, upper;   // degrees, hinges
};

// Limbs lose most of their spin within a second, as flesh and joints do: a fallen body
// settles instead of twitching where it lies, and so comes to rest and sleeps.
constexpr float kBoneAngularDrag = 2.f;
// A heap of limbs on the ground keeps trembling a little where the bones press on each
// other and on the ground; below these speeds for a second it counts as lying still.
constexpr float kBoneSleepVelocity = 1.6f;
constexpr float kBoneSleepAngularVelocity = 2.5f;
constexpr float kBoneRestSeconds = 1.f;
// A body that has stopped (a tenth of those speeds: millimetres and a degree or so per
// frame) lies as it will lie: it needs no second of watching before it sleeps. A tenth of a
// second is still several times the moment a swinging limb hangs at the top of its swing,
// and in the kill camera's slow motion it is a dozen steps rather than thirty spent on a
// body that no longer moves.
constexpr float kBoneStillRestSeconds = 0.1f;

JointShape ShapeOf(int bone) {
    switch (static_cast<HumanBone>(bone)) {
    case HumanBone::Spine: return {JointKind::Ball, 30.f, 20.f, 0.f, 0.f};
    case HumanBone::Head: return {JointKind::Ball, 40.f, 40.f, 0.f, 0.f};
    case HumanBone::LeftUpperArm:
    case HumanBone::RightUpperArm: return {JointKind::Ball, 80.f, 45.f, 0.f, 0.f};
    case HumanBone::LeftForearm:
    case HumanBone::RightForearm: return {JointKind::Hinge, 0.f, 0.f, -140.f, 0.f};
    case HumanBone::LeftThigh:
    case HumanBone::RightThigh: return {JointKind::Ball, 70.f, 20.f, 0.f, 0.f};
    case HumanBone::LeftCalf:
    case HumanBone::RightCalf: return {JointKind::Hinge, 0.f, 0.f, 0.f, 140.f};
    default: return {JointKind::Ball, 45.f, 20.f, 0.f, 0.f};
    }
}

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
    const float stiffness = std::isfinite(jointStiffness) ? std::clamp(jointStiffness, 0.f, 1.f) : kDefaultJointStiffness;
    const int count = static_cast<int>(ragdollBones.size());
    bodies_.assign(ragdollBones.size(), Ref<Rigidbody>());
    for (int bone = 0; bone < count; ++bone) {
        Transform* t = ragdollBones[static_cast<std::size_t>(bone)].get();
        if (t == nullptr) continue;
        if (t != transform()) t->SetParent(transform(), true);
        Rigidbody* body = t->gameObject()->GetComponent<Rigidbody>();
        if (body == nullptr) body = t->gameObject()->AddComponent<Rigidbody>();
        body->set_mass(mass);
        body->set_angularDrag(kBoneAngularDrag);
        body->set_sleepThresholds(kBoneSleepVelocity, kBoneSleepAngularVelocity, kBoneRestSeconds);
        body->set_stillRestSeconds(kBoneStillRestSeconds);
        body->set_isKinematic(false);
        body->set_useGravity(true);
        body->set_enabled(true);
        bodies_[static_cast<std::size_t>(bone)] = body;
    }
    // Joints are placed while the skeleton still stands as animated.
    const Vector3 side = transform()->right();
    for (int bone = 0; bone < count; ++bone) {
        if (!bodies_[static_cast<std::size_t>(bone)]) continue;
        // A bone whose parent is missing hangs from the nearest bone above it that exists.
        int parent = bone < kHumanBoneCount ? kHumanBoneParent[bone] : 0;
        while (parent >= 0 && (parent >= count || !bodies_[static_cast<std::size_t>(parent)]))
            parent = parent < kHumanBoneCount ? kHumanBoneParent[parent] : -1;
        if (parent < 0 || parent == bone) continue;
        Transform* child = ragdollBones[static_cast<std::size_t>(bone)].get();
        Transform* holder = ragdollBones[static_cast<std::size_t>(parent)].get();
        const Vector3 point = (child->position() + holder->position()) * 0.5f;
        const Quaternion toBone = glm::inverse(child->rotation());
        const JointShape shape = ShapeOf(bone);
        auto* joint = child->gameObject()->GetComponent<BodyJoint>();
        if (joint == nullptr) joint = child->gameObject()->AddComponent<BodyJoint>();
        joint->connectedBody = bodies_[static_cast<std::size_t>(parent)];
        joint->kind = shape.kind;
        joint->anchor = toBone * (point - child->position());
        joint->axis = shape.kind == JointKind::Hinge ? toBone * side : Vec3::up;
        joint->swingLimit = shape.swing;
        joint->twistLimit = shape.twist;
        joint->lowerAngle = shape.lower;
        joint->upperAngle = shape.upper;
        joint->stiffness = stiffness;
    }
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
