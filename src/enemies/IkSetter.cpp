// The hands' inverse-kinematics goals.
#include "enemies/IkSetter.h"

#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

void IkSetter::Reflect(Reflector<IkSetter>& r) {
    r.base<Behaviour>();
    r.field("anim", &IkSetter::anim);
    r.field("leftHandPosition", &IkSetter::leftHandPosition).field("rightHandPosition", &IkSetter::rightHandPosition);
    r.field("useIk", &IkSetter::useIk);
}
DEADEYE_REGISTER(IkSetter)

void IkSetter::Start() { anim = GetComponent<Animator>(); }

// The layer index is ignored, so each layer that calls this gets the same goals.
void IkSetter::OnAnimatorIK(int /*layerIndex*/) {
    if (!anim) return;
    const auto place = [this](AvatarIKGoal hand, const Ref<Transform>& target) {
        // A hand without a target follows the animation, as every hand does with IK off.
        const float weight = useIk && target ? 1.f : 0.f;
        // Written even when it is 0, so clearing useIk or losing a target releases a hand that was
        // held before.
        anim->SetIKPositionWeight(hand, weight);
        anim->SetIKRotationWeight(hand, weight);
        // This also guards the dereferences below: a weight of 1 implies a target. The exact
        // comparison holds because the weight is only ever 0 or 1.
        if (weight == 0.f) return;
        anim->SetIKPosition(hand, target->position());
        anim->SetIKRotation(hand, target->rotation());
    };
    place(AvatarIKGoal::LeftHand, leftHandPosition);
    place(AvatarIKGoal::RightHand, rightHandPosition);
}

}  // namespace deadeye
