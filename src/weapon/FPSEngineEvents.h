// A marker on the player rig for engine event wiring; it carries no data and does nothing.
#pragma once

#include "platform/core/Behaviour.h"

namespace deadeye {

template <class T> class Reflector;

class FPSEngineEvents : public Behaviour {
public:
    static void Reflect(Reflector<FPSEngineEvents>& r);
};

}  // namespace deadeye
