// A marker on the heads-up display's touch rig; it carries no data and does nothing.
#pragma once

#include "platform/core/Behaviour.h"

namespace deadeye {

template <class T> class Reflector;

class FPSUIHandler : public Behaviour {
public:
    static void Reflect(Reflector<FPSUIHandler>& r);
};

}  // namespace deadeye
