// Designer fields of an animator state.
#include "platform/animation/AnimatorState.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void AnimatorState::Reflect(Reflector<AnimatorState>& r) {
    r.field("name", &AnimatorState::name);
    r.field("length", &AnimatorState::length);
    r.field("loop", &AnimatorState::loop);
    r.field("speed", &AnimatorState::speed);
}

}  // namespace deadeye
