// Line renderer points and registration.
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Edits the points of a line and hands them out in world space. Growing keeps the existing points
// and adds zeros, shrinking drops the last ones, and a negative count empties the line.
void LineRenderer::set_positionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(0, count)), Vec3::zero); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    // Tested while still signed: -1 cast to an unsigned size would become a huge index.
    if (index < 0 || index >= positionCount()) {
        Log::Line("LineRenderer on \"", gameObject()->name(), "\": no point ", index, " of ", positionCount());
        return;
    }
    positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index < 0 || index >= positionCount() ? Vec3::zero : positions[static_cast<std::size_t>(index)];
}

// The caller gets its own list in either case. Local points go through the object's transform at
// each call, so the line follows a moving object.
std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vector3> world;
    world.reserve(positions.size());
    for (const Vector3& p : positions) world.push_back(transform()->TransformPoint(p));
    return world;
}

void LineRenderer::Reflect(Reflector<LineRenderer>& r) {
    r.base<Renderer>();
    r.field("positions", &LineRenderer::positions).field("width", &LineRenderer::width);
    r.field("useWorldSpace", &LineRenderer::useWorldSpace);
}

DEADEYE_REGISTER(LineRenderer)

}  // namespace deadeye
