// Implemented by behaviours that set IK goals: each frame the animator on the same object
// calls OnAnimatorIK once its state machine has advanced, while it and they are enabled.
//
//   class IkSetter : public Behaviour, public AnimatorIKReceiver {
//   public:
//       void OnAnimatorIK(int layerIndex) override;
//   };
#pragma once

namespace deadeye {

class AnimatorIKReceiver {
public:
    virtual ~AnimatorIKReceiver() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

}  // namespace deadeye
