// The burnt look of something blown up: every material slot of its meshes turns to the
// burnt material, so a vehicle of several materials per mesh goes black all over.
#pragma once

#include <vector>

#include "platform/camera/Material.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

namespace deadeye {

template <class T> class Reflector;

class BurntLook : public Behaviour {
public:
    Material burntMaterial = Material::Colored(Color::black());
    std::vector<Ref<MeshRenderer>> renders;  // the meshes that burn

    // Called by a scene event when the thing blows up (a death, or its fire shown).
    void Burn();

    // Every slot of every renderer present takes the material; slot 0 is the main one.
    static void Blacken(const std::vector<Ref<MeshRenderer>>& renderers, const Material& material);

    static void Reflect(Reflector<BurntLook>& r);
};

}  // namespace deadeye
