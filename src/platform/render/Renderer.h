// Something an object shows in the 3D view. A renderer draws while it is enabled and its
// object is active; hiding it (set_enabled(false)) leaves the object and its other parts
// working. Enabled renderers of every world are kept in a list so the frame builder need
// not walk every object.
//
// A renderer has material slots, at least one: slot 0 is its main material, and part n of
// its mesh draws with slot n (a part without a slot of its own with the main material).
// In content, "materials" lists the slots and "color" is the main material's colour; given
// both, "color" wins for the main slot.
#pragma once

#include <vector>

#include "platform/camera/Material.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace deadeye {

template <class T> class Reflector;

class Renderer : public Behaviour {
public:
    // The main material's colour; an alpha below 1 blends it over what lies behind.
    Color color() const { return materials_.front().color(); }
    void set_color(const Color& color) { materials_.front().set_color(color); }

    const Material& material() const { return materials_.front(); }
    void set_material(const Material& material) { materials_.front() = material; }
    const std::vector<Material>& materials() const { return materials_; }
    // An empty list leaves one slot of the default white material.
    void set_materials(std::vector<Material> materials);

    // Enabled renderers on active objects of the current world, in the order they were enabled.
    static std::vector<Renderer*> active();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<Renderer>& r);

private:
    std::vector<Material> materials_{Material::Colored(Color::white())};
};

}  // namespace deadeye
