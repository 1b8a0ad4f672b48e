// A clip of the legacy frame animation component: a name and a length.
#pragma once

#include <string>

namespace deadeye {

template <class T>
class Reflector;

struct AnimationClip {
    std::string name;
    float length = 1.f;  // seconds of game time at speed 1
    bool loop = false;
    float speed = 1.f;

    static void Reflect(Reflector<AnimationClip>& r);
};

}  // namespace deadeye
