// Mesh renderer registration.
#include "platform/render/MeshRenderer.h"

#include "platform/reflect/Reflector.h"
#include "platform/render/MeshFilter.h"

namespace deadeye {

// Asks for the filter at each call and holds no pointer to it; null means no filter or a type
// without a shape.
const Mesh* MeshRenderer::mesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

void MeshRenderer::Reflect(Reflector<MeshRenderer>& r) { r.base<Renderer>(); }

DEADEYE_REGISTER(MeshRenderer)

}  // namespace deadeye
