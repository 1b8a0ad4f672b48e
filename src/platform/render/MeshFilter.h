// Which shape an object shows: the mesh a mesh renderer beside it draws.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/PrimitiveType.h"

namespace deadeye {

template <class T> class Reflector;
class Mesh;

class MeshFilter : public Component {
public:
    PrimitiveType mesh = PrimitiveType::Box;

    // Null when `mesh` names no shape.
    const Mesh* sharedMesh() const;

    static void Reflect(Reflector<MeshFilter>& r);
};

}  // namespace deadeye
