// A humanoid ragdoll: bones listed in a fixed order (see HumanBone) that follow the
// character's animation until the ragdoll starts, then become rigid bodies that the physics
// moves, held together by joints (see BodyJoint), so the character falls limp and comes to
// rest; at rest its bodies sleep and cost the simulation nothing. The struck parts can be
// pushed as the ragdoll starts.
//
// Each bone is detached from the character's hierarchy when the ragdoll starts (the bodies
// would otherwise drag each other along through their transforms) and re-parented under the
// manager's object, keeping its world pose. A joint sits halfway between a bone's origin and
// its parent bone's origin, as they stand when the ragdoll starts: place bone origins at the
// middle of each limb, each bone lying along its own y axis. Bone colliders should not
// overlap at rest.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace deadeye {

template <class T>
class Reflector;
class Rigidbody;

class RagdollManager : public Behaviour {
public:
    // The bones in HumanBone order; a missing bone is left out of the ragdoll.
    static constexpr float kDefaultBoneMass = 6.f;
    static constexpr float kDefaultJointStiffness = 0.3f;

    std::vector<Ref<Transform>> ragdollBones;
    // Kilograms per bone; one that is not a positive number gives way to the default.
    float boneMass = kDefaultBoneMass;
    // Share of a gap at a joint closed per physics step (0..1); not a number gives the default.
    float jointStiffness = kDefaultJointStiffness;

    // Falls limp, with no forces.
    void StartRagdoll();
    // Falls limp; each listed part (an index into ragdollBones) is pushed by partForce and
    // every bone by overallForce, as impulses (newton-seconds). A push that is not finite is
    // left out.
    void StartRagdoll(const std::vector<int>& hitParts, const Vector3& partForce, const Vector3& overallForce);

    bool isRagdoll() const { return started_; }
    // The body a bone became, or null before the ragdoll started or for a missing bone.
    Rigidbody* BoneBody(int index) const;

    static void Reflect(Reflector<RagdollManager>& r);

private:
    void MakeBodies();

    std::vector<Ref<Rigidbody>> bodies_;  // parallel to ragdollBones
    bool started_ = false;
};

}  // namespace deadeye
