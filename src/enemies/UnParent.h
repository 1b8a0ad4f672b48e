// Detaches its object from its parent when it starts, keeping its place in the world.
#pragma once

#include "platform/core/Behaviour.h"

namespace deadeye {

template <class T> class Reflector;

class UnParent : public Behaviour {
public:
    void Start() override;

    static void Reflect(Reflector<UnParent>& r);
};

}  // namespace deadeye
