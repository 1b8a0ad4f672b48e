// Designer fields of a light.
#include "platform/kits/sequencer/Light.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

// Makes a light's settings available to content by name, after the fields of Behaviour, and
// registers the type.
void Light::Reflect(Reflector<Light>& r) {
    r.base<Behaviour>();
    r.field("type", &Light::type).field("color", &Light::color).field("intensity", &Light::intensity);
    r.field("bounceIntensity", &Light::bounceIntensity).field("range", &Light::range);
}

DEADEYE_REGISTER(Light)

}  // namespace deadeye
