// The bones of a humanoid ragdoll, in the fixed order of RagdollManager::ragdollBones.
#pragma once

namespace deadeye {

enum class HumanBone : int {
    Pelvis = 0,
    Spine = 1,
    Head = 2,
    LeftUpperArm = 3,
    LeftForearm = 4,
    RightUpperArm = 5,
    RightForearm = 6,
    LeftThigh = 7,
    LeftCalf = 8,
    RightThigh = 9,
    RightCalf = 10,
};

inline constexpr int kHumanBoneCount = 11;

// The bone each bone hangs from; the pelvis hangs from nothing (-1).
inline constexpr int kHumanBoneParent[kHumanBoneCount] = {-1, 0, 1, 1, 3, 1, 5, 0, 7, 0, 9};

}  // namespace deadeye
