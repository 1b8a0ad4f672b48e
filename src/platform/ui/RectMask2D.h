// Clips its children to its rectangle: they are drawn, and hit by pointers, only inside it.
// A scroll view's viewport carries one so that scrolled-away items cannot be pressed.
#pragma once

#include "platform/core/Behaviour.h"

namespace deadeye {

template <class T> class Reflector;

class RectMask2D : public Behaviour {
public:
    static void Reflect(Reflector<RectMask2D>& r);
};

}  // namespace deadeye
