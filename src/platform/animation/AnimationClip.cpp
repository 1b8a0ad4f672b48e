// Designer fields of a legacy animation clip.
#include "platform/animation/AnimationClip.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void AnimationClip::Reflect(Reflector<AnimationClip>& r) {
    r.field("name", &AnimationClip::name);
    r.field("length", &AnimationClip::length);
    r.field("loop", &AnimationClip::loop);
    r.field("speed", &AnimationClip::speed);
}

}  // namespace deadeye
