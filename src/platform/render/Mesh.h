// Triangle geometry the renderer draws: positions and normals in the mesh's own space
// (world units before the object's transform), and three vertex indices per triangle.
// Triangles wind clockwise seen from the side their normals face.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace deadeye {

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // one per vertex, unit length
    std::vector<std::uint32_t> triangles;

    // The smallest and largest corner of the box around every vertex.
    Vector3 boundsMin() const;
    Vector3 boundsMax() const;
};

}  // namespace deadeye
