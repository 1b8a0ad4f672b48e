// The blackening of a blown-up thing's meshes.
#include "weapon/BurntLook.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

// Paints every material slot of a list of meshes with one material. Burn uses the object's own
// list and material, while the static Blacken takes both from its caller, so another component can
// share it.
void BurntLook::Reflect(Reflector<BurntLook>& r) {
    r.base<Behaviour>();
    r.field("burntMaterial", &BurntLook::burntMaterial).field("renders", &BurntLook::renders);
    r.method("Burn", &BurntLook::Burn);
}
DEADEYE_REGISTER(BurntLook)

void BurntLook::Burn() { Blacken(renders, burntMaterial); }

void BurntLook::Blacken(const std::vector<Ref<MeshRenderer>>& renderers, const Material& material) {
    // A mesh with three slots gets three copies, so its slot count is kept; empty references are
    // skipped.
    for (const Ref<MeshRenderer>& render : renderers)
        if (MeshRenderer* renderer = render.get())
            renderer->set_materials(std::vector<Material>(renderer->materials().size(), material));
}

}  // namespace deadeye
