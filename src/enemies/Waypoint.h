// A marker that designers see while laying out a scene and players never do: its renderer
// is switched off when it starts.
#pragma once

#include "platform/core/Behaviour.h"

namespace deadeye {

template <class T> class Reflector;

class Waypoint : public Behaviour {
public:
    void Start() override;

    static void Reflect(Reflector<Waypoint>& r);
};

}  // namespace deadeye
