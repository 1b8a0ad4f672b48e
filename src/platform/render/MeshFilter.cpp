// Mesh filter registration and lookup.
#include "platform/render/MeshFilter.h"

#include "platform/reflect/Reflector.h"
#include "platform/render/PrimitiveMeshes.h"

namespace deadeye {

// Looks the shape up by its type at each call, so a changed type shows at once; the filter owns no
// mesh.
const Mesh* MeshFilter::sharedMesh() const { return PrimitiveMeshes::Get(mesh); }

void MeshFilter::Reflect(Reflector<MeshFilter>& r) { r.field("mesh", &MeshFilter::mesh); }

DEADEYE_REGISTER(MeshFilter)

}  // namespace deadeye
