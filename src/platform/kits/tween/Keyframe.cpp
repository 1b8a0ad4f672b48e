// Designer fields of a curve key.
#include "platform/kits/tween/Keyframe.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void Keyframe::Reflect(Reflector<Keyframe>& r) {
    r.field("time", &Keyframe::time).field("value", &Keyframe::value);
    r.field("inTangent", &Keyframe::inTangent).field("outTangent", &Keyframe::outTangent);
}

}  // namespace deadeye
