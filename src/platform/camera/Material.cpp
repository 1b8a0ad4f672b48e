// Material property lookups and the content form of a material.
#include "platform/camera/Material.h"

namespace deadeye {

namespace {
template <class M>
typename M::mapped_type Lookup(const M& map, const std::string& name) {
    auto it = map.find(name);
    // Looking up with find leaves the map as it was, so reading a property never set does not make
    // HasProperty true or change how materials compare.
    return it == map.end() ? typename M::mapped_type{} : it->second;
}
}  // namespace

Material Material::Colored(const Color& color) {
    Material material;
    material.set_color(color);
    return material;
}

float Material::GetFloat(const std::string& name) const { return Lookup(floats_, name); }
int Material::GetInt(const std::string& name) const { return Lookup(ints_, name); }
Color Material::GetColor(const std::string& name) const {
    auto it = colors_.find(name);
    // The fallback is written out with alpha 0 as well, so it does not depend on what a default
    // Color holds.
    return it == colors_.end() ? Color{0.f, 0.f, 0.f, 0.f} : it->second;
}
bool Material::HasProperty(const std::string& name) const {
    return floats_.contains(name) || ints_.contains(name) || colors_.contains(name);
}

void FieldTraits<Material>::Load(Material& field, const nlohmann::json& value, LoadContext& context) {
    if (!value.is_object()) return context.Error("expected a material object, found " + detail::KindOf(value));
    // White stands unless the object has a "color" member, so {} loads as a white material.
    Color color = Color::white();
    for (const auto& [key, member] : value.items()) {
        LoadContext::Scope scope(context, key);
        if (key == "color") FieldTraits<Color>::Load(color, member, context);
        else context.Error("unknown field \"" + key + "\" of a material");
    }
    // Replaces the whole material, so a shader name or property the field held before is dropped.
    field = Material::Colored(color);
}

nlohmann::json FieldTraits<Material>::Save(const Material& field) {
    return nlohmann::json{{"color", FieldTraits<Color>::Save(field.color())}};
}

}  // namespace deadeye
