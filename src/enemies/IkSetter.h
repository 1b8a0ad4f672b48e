// Places a character's hands on a held object in its animator's inverse-kinematics pass,
// or leaves them to the animation when switched off.
#pragma once

#include "platform/animation/AnimatorIKReceiver.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Animator;
class Transform;

class IkSetter : public Behaviour, public AnimatorIKReceiver {
public:
    Ref<Animator> anim;                 // the object's own, taken at start
    Ref<Transform> leftHandPosition;    // where the hands go, position and rotation
    Ref<Transform> rightHandPosition;
    bool useIk = false;

    void Start() override;
    void OnAnimatorIK(int layerIndex) override;

    static void Reflect(Reflector<IkSetter>& r);
};

}  // namespace deadeye
