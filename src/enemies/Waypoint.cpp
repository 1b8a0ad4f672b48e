// The hidden marker.
#include "enemies/Waypoint.h"

#include "platform/reflect/Reflector.h"
#include "platform/render/Renderer.h"

namespace deadeye {

// Disables the renderer found on its own object at Start; the object stays active, and one without
// a renderer is left alone.
void Waypoint::Reflect(Reflector<Waypoint>& r) { r.base<Behaviour>(); }
DEADEYE_REGISTER(Waypoint)

void Waypoint::Start() {
    if (auto* renderer = GetComponent<Renderer>()) renderer->set_enabled(false);
}

}  // namespace deadeye
