// A move between two animator states, taken when all its conditions hold.
#pragma once

#include <string>
#include <vector>

namespace deadeye {

template <class T>
class Reflector;

enum class AnimatorConditionMode {
    If = 1,        // a bool or trigger is set
    IfNot = 2,     // a bool is clear
    Greater = 3,   // a float or int is above the threshold
    Less = 4,      // a float or int is below the threshold
    Equals = 6,    // an int equals the threshold
    NotEqual = 7,  // an int differs from the threshold
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.f;

    static void Reflect(Reflector<AnimatorCondition>& r);
};

struct AnimatorTransition {
    std::string from;  // empty: from any state (but never into the state it is in)
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;  // normalised time of the source state the transition waits for

    static void Reflect(Reflector<AnimatorTransition>& r);
};

}  // namespace deadeye
