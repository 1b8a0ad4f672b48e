// The list of drawing renderers.
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {
std::vector<Renderer*>& Enabled() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
}  // namespace

std::vector<Renderer*> Renderer::active() {
    std::vector<Renderer*> found;
    if (!World::HasCurrent()) return found;
    const World* world = &World::Current();
    for (Renderer* renderer : Enabled())
        if (&renderer->gameObject()->world() == world) found.push_back(renderer);
    return found;
}

void Renderer::OnEnable() { Enabled().push_back(this); }
void Renderer::OnDisable() { std::erase(Enabled(), this); }

void Renderer::Reflect(Reflector<Renderer>& r) {
    r.base<Behaviour>();
    r.field("color", &Renderer::color);
}

DEADEYE_REGISTER(Renderer)

}  // namespace deadeye
