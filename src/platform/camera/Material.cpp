// Material property lookups.
#include "platform/camera/Material.h"

namespace deadeye {

namespace {
template <class M>
typename M::mapped_type Lookup(const M& map, const std::string& name) {
    auto it = map.find(name);
    return it == map.end() ? typename M::mapped_type{} : it->second;
}
}  // namespace

float Material::GetFloat(const std::string& name) const { return Lookup(floats_, name); }
int Material::GetInt(const std::string& name) const { return Lookup(ints_, name); }
Color Material::GetColor(const std::string& name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color{0.f, 0.f, 0.f, 0.f} : it->second;
}
bool Material::HasProperty(const std::string& name) const {
    return floats_.contains(name) || ints_.contains(name) || colors_.contains(name);
}

}  // namespace deadeye
