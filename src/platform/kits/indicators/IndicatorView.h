// Where one indicator is drawn this frame, in screen pixels (origin at the bottom left).
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"

namespace deadeye {

struct IndicatorView {
    int id = 0;
    int style = 0;
    Ref<Transform> target;
    // The target is in front of the viewer and inside the screen.
    bool onScreen = false;
    // The style shows the indicator in its current case (on screen or off).
    bool visible = false;
    // On screen: over the target. Off screen: on the edge, inset by the style's margin.
    Vector2 position{0.f};
    // Direction of the arrow from the screen centre, degrees counter-clockwise from +X (0 points right).
    float angle = 0.f;
    // World units from the viewer to the target.
    float distance = 0.f;
};

}  // namespace deadeye
