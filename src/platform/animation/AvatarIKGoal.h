// The limbs an animator's inverse-kinematics pass can pull towards targets.
#pragma once

namespace deadeye {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

inline constexpr int kAvatarIKGoalCount = 4;

}  // namespace deadeye
