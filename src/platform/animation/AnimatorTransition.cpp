// Designer fields of animator transitions and their conditions.
#include "platform/animation/AnimatorTransition.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

// Lists the fields of a condition and then of a transition by name for the Reflector. The two meet
// in the conditions field, a vector of AnimatorCondition. exitTime is listed even when hasExitTime
// is false.
void AnimatorCondition::Reflect(Reflector<AnimatorCondition>& r) {
    r.field("mode", &AnimatorCondition::mode);
    r.field("parameter", &AnimatorCondition::parameter);
    r.field("threshold", &AnimatorCondition::threshold);
}

void AnimatorTransition::Reflect(Reflector<AnimatorTransition>& r) {
    r.field("from", &AnimatorTransition::from);
    r.field("to", &AnimatorTransition::to);
    r.field("conditions", &AnimatorTransition::conditions);
    r.field("hasExitTime", &AnimatorTransition::hasExitTime);
    r.field("exitTime", &AnimatorTransition::exitTime);
}

}  // namespace deadeye
