// One key of an animation curve: a value at a time and the slopes on either side of it.
#pragma once

namespace deadeye {

template <class T>
class Reflector;

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;   // slope arriving at the key, value units per time unit
    float outTangent = 0.f;  // slope leaving the key

    static void Reflect(Reflector<Keyframe>& r);
};

}  // namespace deadeye
