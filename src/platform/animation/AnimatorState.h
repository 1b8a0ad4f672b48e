// One state of an animator's state machine: a named motion of some length.
#pragma once

#include <string>

namespace deadeye {

template <class T>
class Reflector;

struct AnimatorState {
    std::string name;
    float length = 1.f;  // seconds of game time at speed 1
    bool loop = true;
    float speed = 1.f;

    static void Reflect(Reflector<AnimatorState>& r);
};

}  // namespace deadeye
