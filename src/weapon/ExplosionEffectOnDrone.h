// A shot-down drone breaking up: its meshes turn burnt black, its pieces come loose and fall
// as bodies of their own, and the drone's own body is blown away from where it was.
#pragma once

#include <vector>

#include "platform/camera/Material.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

namespace deadeye {

template <class T> class Reflector;

class ExplosionEffectOnDrone : public Behaviour {
public:
    Material blackMaterial = Material::Colored(Color::black());  // the burnt look
    std::vector<Ref<Transform>> parts;     // the pieces that fly apart
    std::vector<Ref<MeshRenderer>> renders;  // the drone's visible meshes

    // Called by a scene event when the drone is destroyed.
    void Explode();

    static void Reflect(Reflector<ExplosionEffectOnDrone>& r);
};

}  // namespace deadeye
