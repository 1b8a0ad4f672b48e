// The easing curves of the value tween, numbered as designers set them (Linear = -1).
#pragma once

#include <functional>
#include <map>

namespace deadeye {

class Easing {
public:
    enum class Type : int {
        Linear = -1,
        QuadraticIn = 0, QuadraticOut, QuadraticInOut,
        CubicIn, CubicOut, CubicInOut,
        QuarticIn, QuarticOut, QuarticInOut,
        QuinticIn, QuinticOut, QuinticInOut,
        SinusoidalIn, SinusoidalOut, SinusoidalInOut,
        ExponentialIn, ExponentialOut, ExponentialInOut,
        CircularIn, CircularOut, CircularInOut,
        ElasticIn, ElasticOut, ElasticInOut,
        BackIn, BackOut, BackInOut,
        BounceIn, BounceOut, BounceInOut,
    };
    using Function = float (*)(float);

    // Every type but Linear, mapped to its function of progress k in [0, 1].
    static const std::map<Type, Function>& interpolation();
    // The function for a type; Linear is the identity.
    static Function Get(Type type);
};

}  // namespace deadeye
