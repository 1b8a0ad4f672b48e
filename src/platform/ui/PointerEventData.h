// One pointer (a finger or the mouse) as the event system reports it to handlers.
#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace deadeye {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0.f};       // screen pixels, bottom-left origin
    Vector2 delta{0.f};          // movement since the previous event of this pointer
    Vector2 pressPosition{0.f};  // where it went down
    Ref<GameObject> pointerPress;  // the object that took the press, if any
    Ref<GameObject> pointerDrag;   // the object that takes the drag, if any
    bool dragging = false;
    // A drag handler may clear it when it wants movement from the first pixel.
    bool useDragThreshold = true;
    // The press ended without a release (the window lost the pointer): the pointer is up,
    // but nothing should act on it as on a release.
    bool canceled = false;
};

}  // namespace deadeye
