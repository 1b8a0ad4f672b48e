// Mesh bounds and parts.
#include "platform/render/Mesh.h"

#include <algorithm>

namespace deadeye {

// Splits the index list into back-to-back parts and measures the vertices. With one part of 36
// indices and 60 now in the list, EndPart adds {36, 24}.
void Mesh::EndPart() {
    const std::uint32_t first = parts.empty() ? 0 : parts.back().firstIndex + parts.back().indexCount;
    parts.push_back({first, static_cast<std::uint32_t>(triangles.size()) - first});
}

Vector3 Mesh::boundsMin() const {
    if (vertices.empty()) return Vec3::zero;
    // Starting from a vertex, not zero, keeps the origin out of the box.
    Vector3 low = vertices.front();
    for (const Vector3& v : vertices) low = glm::min(low, v);
    return low;
}

Vector3 Mesh::boundsMax() const {
    if (vertices.empty()) return Vec3::zero;
    Vector3 high = vertices.front();
    for (const Vector3& v : vertices) high = glm::max(high, v);
    return high;
}

}  // namespace deadeye
