// The list of drawing renderers, and their material slots.
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {
// Keeps one list of enabled renderers for the whole process: OnEnable appends to it, OnDisable
// removes from it, and active() filters it down to the current world. The rest describes colour
// and materials to reflection through hand-written load, copy and save functions. Those go through
// the public setters instead of writing materials_ directly, so content and clones obey the same
// rule as code: there is always at least one slot.
std::vector<Renderer*>& Enabled() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

// "color" writes the main slot's colour once every field of the load is read, so that it
// holds over the main slot of "materials" whatever the order of the two.
FieldInfo MainColorField() {
    FieldInfo info;
    info.name = "color";
    info.load = [](void* self, const nlohmann::json& value, LoadContext& context) {
        auto* renderer = static_cast<Renderer*>(self);
        Color color = renderer->color();
        const std::size_t errorsBefore = context.errors().size();
        FieldTraits<Color>::Load(color, value, context);
        // An unchanged error count means the colour was read, so a bad value leaves the slot's
        // colour alone. The lambda copies the colour because the local is gone by the time
        // deferred work runs.
        if (context.errors().size() == errorsBefore) context.Defer([renderer, color] { renderer->set_color(color); });
    };
    info.copy = [](void* self, const void* source, const CloneMap&) {
        static_cast<Renderer*>(self)->set_color(static_cast<const Renderer*>(source)->color());
    };
    info.save = [](const void* self) { return FieldTraits<Color>::Save(static_cast<const Renderer*>(self)->color()); };
    return info;
}

FieldInfo MaterialsField() {
    FieldInfo info;
    info.name = "materials";
    info.load = [](void* self, const nlohmann::json& value, LoadContext& context) {
        std::vector<Material> materials;
        const std::size_t errorsBefore = context.errors().size();
        FieldTraits<std::vector<Material>>::Load(materials, value, context);
        // Leaving here keeps the slots the renderer already had, since the new list is only handed
        // over once it has been read without errors.
        if (context.errors().size() != errorsBefore) return;
        if (materials.empty()) return context.Error("a renderer needs at least one material");
        static_cast<Renderer*>(self)->set_materials(std::move(materials));
    };
    info.copy = [](void* self, const void* source, const CloneMap&) {
        static_cast<Renderer*>(self)->set_materials(static_cast<const Renderer*>(source)->materials());
    };
    info.save = [](const void* self) {
        return FieldTraits<std::vector<Material>>::Save(static_cast<const Renderer*>(self)->materials());
    };
    return info;
}
}  // namespace

void Renderer::set_materials(std::vector<Material> materials) {
    // color() and material() call front(), which is undefined on an empty vector.
    if (materials.empty()) materials.push_back(Material::Colored(Color::white()));
    materials_ = std::move(materials);
}

std::vector<Renderer*> Renderer::active() {
    std::vector<Renderer*> found;
    if (!World::HasCurrent()) return found;
    const World* world = &World::Current();
    // The list spans worlds, so each entry is checked. The result is a separate vector, which
    // stays intact if renderers are enabled or disabled while a caller walks it.
    for (Renderer* renderer : Enabled())
        if (&renderer->gameObject()->world() == world) found.push_back(renderer);
    return found;
}

void Renderer::OnEnable() { Enabled().push_back(this); }
void Renderer::OnDisable() { std::erase(Enabled(), this); }

void Renderer::Reflect(Reflector<Renderer>& r) {
    r.base<Behaviour>();
    // Slots first, so that a copy takes the main colour with them.
    r.field(MaterialsField()).field(MainColorField());
}

DEADEYE_REGISTER(Renderer)

}  // namespace deadeye
