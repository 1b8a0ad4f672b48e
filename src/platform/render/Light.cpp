// The list of shining lights.
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {
// Keeps one list of enabled lights for the whole process, in order of enabling. OnEnable adds to
// it, OnDisable removes from it, and active copies out those of the current world.
std::vector<Light*>& Enabled() {
    static std::vector<Light*> lights;
    return lights;
}
}  // namespace

std::vector<Light*> Light::active() {
    std::vector<Light*> found;
    if (!World::HasCurrent()) return found;
    const World* world = &World::Current();
    for (Light* light : Enabled())
        if (&light->gameObject()->world() == world) found.push_back(light);
    return found;
}

void Light::OnEnable() { Enabled().push_back(this); }
// The list holds plain pointers that active follows, so a light has to leave it before it is
// destroyed.
void Light::OnDisable() { std::erase(Enabled(), this); }

void Light::Reflect(Reflector<Light>& r) {
    r.base<Behaviour>();
    r.field("type", &Light::type).field("color", &Light::color).field("intensity", &Light::intensity);
    r.field("bounceIntensity", &Light::bounceIntensity).field("range", &Light::range);
}

DEADEYE_REGISTER(Light)

}  // namespace deadeye
