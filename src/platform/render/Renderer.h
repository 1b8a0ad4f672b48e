// Something an object shows in the 3D view. A renderer draws while it is enabled and its
// object is active; hiding it (set_enabled(false)) leaves the object and its other parts
// working. Enabled renderers of every world are kept in a list so the frame builder need
// not walk every object.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace deadeye {

template <class T> class Reflector;

class Renderer : public Behaviour {
public:
    // The surface colour; an alpha below 1 blends it over what lies behind.
    Color color = Color::white();

    // Enabled renderers on active objects of the current world, in the order they were enabled.
    static std::vector<Renderer*> active();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<Renderer>& r);
};

}  // namespace deadeye
