// A parameter an animator's designer declares: its name, kind and starting value.
#pragma once

#include <string>

namespace deadeye {

template <class T>
class Reflector;

enum class AnimatorParameterType {
    Float = 1,
    Int = 3,
    Bool = 4,
    Trigger = 9,  // a bool that a transition using it clears again
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.f;
    int defaultInt = 0;
    bool defaultBool = false;

    static void Reflect(Reflector<AnimatorParameter>& r);
};

}  // namespace deadeye
