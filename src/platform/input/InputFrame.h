// What an input source reports for one frame: pointer events at screen points, and the
// touch-controls kit's own inputs (axis movement, named buttons, a pad tap) for sources
// that drive the kit without touching the screen.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace deadeye {

struct PointerInput {
    // Cancel: the pointer's release was lost (the window lost it); its press ends unclicked.
    enum class Phase { Down, Move, Up, Cancel };
    Phase phase = Phase::Down;
    int pointerId = 0;
    Vector2 position{0.f};  // screen pixels, bottom-left origin
};

struct AxisInput {
    std::string name;  // "Mouse X"
    float delta = 0.f;
};

struct ButtonInput {
    std::string name;  // "Fire1"
    bool pressed = true;  // false: released
};

struct InputFrame {
    std::vector<PointerInput> pointers;  // in the order they happened
    std::vector<AxisInput> axes;
    std::vector<ButtonInput> buttons;
    bool tap = false;
};

}  // namespace deadeye
