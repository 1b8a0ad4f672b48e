// A small humanoid built in code for the ragdoll, enemy-health and bullet tests: a root with
// eleven bone objects in the ragdoll's order, box colliders tagged "Enemy" and a head sphere
// tagged "Head", laid out without overlaps; and a ground slab to fall on.
#pragma once

#include <array>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/kits/ragdoll/HumanBone.h"
#include "platform/kits/ragdoll/RagdollManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

namespace deadeye::test {

struct RagdollRig {
    GameObject* root = nullptr;
    RagdollManager* ragdoll = nullptr;
    std::array<Transform*, kHumanBoneCount> bones{};

    Transform* bone(HumanBone b) const { return bones[static_cast<std::size_t>(b)]; }
};

struct BoneLayout {
    const char* name;
    Vector3 position;  // relative to the root, standing
    Vector3 size;      // box size; x is the radius for the head sphere
};

inline const std::array<BoneLayout, kHumanBoneCount>& StandingLayout() {
    static const std::array<BoneLayout, kHumanBoneCount> layout{{
        {"Pelvis", {0.f, 1.0f, 0.f}, {0.3f, 0.2f, 0.2f}},
        {"Spine", {0.f, 1.35f, 0.f}, {0.3f, 0.4f, 0.2f}},
        {"Head", {0.f, 1.72f, 0.f}, {0.12f, 0.f, 0.f}},
        {"LeftUpperArm", {-0.3f, 1.4f, 0.f}, {0.1f, 0.25f, 0.1f}},
        {"LeftForearm", {-0.3f, 1.1f, 0.f}, {0.1f, 0.25f, 0.1f}},
        {"RightUpperArm", {0.3f, 1.4f, 0.f}, {0.1f, 0.25f, 0.1f}},
        {"RightForearm", {0.3f, 1.1f, 0.f}, {0.1f, 0.25f, 0.1f}},
        {"LeftThigh", {-0.1f, 0.6f, 0.f}, {0.12f, 0.4f, 0.12f}},
        {"LeftCalf", {-0.1f, 0.18f, 0.f}, {0.1f, 0.34f, 0.1f}},
        {"RightThigh", {0.1f, 0.6f, 0.f}, {0.12f, 0.4f, 0.12f}},
        {"RightCalf", {0.1f, 0.18f, 0.f}, {0.1f, 0.34f, 0.1f}},
    }};
    return layout;
}

// withRagdoll false leaves the bones and colliders but no ragdoll manager.
inline RagdollRig MakeRagdollRig(const std::string& name, const Vector3& at, bool withRagdoll = true) {
    RagdollRig rig;
    rig.root = GameObject::Create(name);
    rig.root->transform()->set_position(at);
    const auto& layout = StandingLayout();
    for (int i = 0; i < kHumanBoneCount; ++i) {
        const int parent = kHumanBoneParent[i];
        Transform* holder = parent < 0 ? rig.root->transform() : rig.bones[static_cast<std::size_t>(parent)];
        GameObject* bone = GameObject::Create(layout[static_cast<std::size_t>(i)].name, holder);
        bone->transform()->set_position(at + layout[static_cast<std::size_t>(i)].position);
        if (i == static_cast<int>(HumanBone::Head)) {
            bone->set_tag("Head");
            bone->AddComponent<SphereCollider>()->set_radius(layout[static_cast<std::size_t>(i)].size.x);
        } else {
            bone->set_tag("Enemy");
            bone->AddComponent<BoxCollider>()->set_size(layout[static_cast<std::size_t>(i)].size);
        }
        rig.bones[static_cast<std::size_t>(i)] = bone->transform();
    }
    if (withRagdoll) {
        rig.ragdoll = rig.root->AddComponent<RagdollManager>();
        for (Transform* bone : rig.bones) rig.ragdoll->ragdollBones.push_back(bone);
    }
    return rig;
}

inline GameObject* MakeGround(float top = 0.f) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->set_position({0.f, top - 0.5f, 0.f});
    ground->AddComponent<BoxCollider>()->set_size({100.f, 1.f, 100.f});
    return ground;
}

}  // namespace deadeye::test
