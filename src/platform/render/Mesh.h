// Triangle geometry the renderer draws: positions and normals in the mesh's own space
// (world units before the object's transform), and three vertex indices per triangle.
// Triangles wind clockwise seen from the side their normals face. The triangles come in
// parts (sub-meshes), each a run of the index list that a renderer draws with the material
// of the slot of the same number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace deadeye {

class Mesh {
public:
    struct Part {
        std::uint32_t firstIndex = 0;  // into triangles
        std::uint32_t indexCount = 0;
    };

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // one per vertex, unit length
    std::vector<std::uint32_t> triangles;
    std::vector<Part> parts;  // in order, covering every triangle

    // Ends the part begun where the previous one ended, at the current end of triangles.
    void EndPart();

    // The smallest and largest corner of the box around every vertex.
    Vector3 boundsMin() const;
    Vector3 boundsMax() const;
};

}  // namespace deadeye
