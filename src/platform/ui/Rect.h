// An axis-aligned rectangle: the corner with the smallest coordinates and a size.
#pragma once

#include "platform/math/Math.h"

namespace deadeye {

struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so neighbouring widgets both claim a point on their shared edge.
    bool Contains(const Vector2& p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    bool operator==(const Rect&) const = default;
};

}  // namespace deadeye
