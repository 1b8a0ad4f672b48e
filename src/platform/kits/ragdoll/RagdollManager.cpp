#include "platform/kits/ragdoll/RagdollManager.h"

#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

void RagdollManager::StartRagdoll() {}

void RagdollManager::StartRagdoll(const std::vector<int>&, const Vector3&, const Vector3&) {}

Rigidbody* RagdollManager::BoneBody(int) const { return nullptr; }

void RagdollManager::FixedUpdate() {}

void RagdollManager::MakeBodies() {}

void RagdollManager::HoldJoints() {}

void RagdollManager::Reflect(Reflector<RagdollManager>& r) {
    r.base<Behaviour>();
    r.field("ragdollBones", &RagdollManager::ragdollBones);
    r.field("boneMass", &RagdollManager::boneMass);
    r.field("jointStiffness", &RagdollManager::jointStiffness);
    r.field("jointDamping", &RagdollManager::jointDamping);
}

DEADEYE_REGISTER(RagdollManager)

}  // namespace deadeye
