// A line through a list of points, drawn as a flat strip of constant width that turns to
// face the camera: laser beams and tracers. The points are in world space, or in the
// object's own space when useWorldSpace is off; the width is in world units. The line is
// drawn unlit in its main material's colour (see Renderer).
#pragma once

#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Renderer.h"

namespace deadeye {

template <class T> class Reflector;

class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions{Vec3::zero, Vec3::forward};
    float width = 0.1f;
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New points start at the origin.
    void set_positionCount(int count);
    // An index outside the points is ignored (logged) rather than growing the line.
    void SetPosition(int index, const Vector3& position);
    // The origin for an index outside the points.
    Vector3 GetPosition(int index) const;

    // The points in world space.
    std::vector<Vector3> WorldPositions() const;

    static void Reflect(Reflector<LineRenderer>& r);
};

}  // namespace deadeye
