// The shared geometry of the built-in shapes, built once on first use and kept for the
// life of the program.
#pragma once

#include "platform/render/Mesh.h"
#include "platform/render/PrimitiveType.h"

namespace deadeye {

class PrimitiveMeshes {
public:
    // Null for a value that names no shape.
    static const Mesh* Get(PrimitiveType type);
};

}  // namespace deadeye
