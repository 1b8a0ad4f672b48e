// Movement of a pointer that went down on the object. The drag begins once the pointer
// has moved past the event system's threshold (at once when the handler clears
// useDragThreshold); a press elsewhere in the hierarchy is then cancelled.
#pragma once

#include "platform/ui/PointerEventData.h"

namespace deadeye {

class DragHandler {
public:
    virtual ~DragHandler() = default;
    // On pointer down, before any movement.
    virtual void OnInitializePotentialDrag(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData& event) = 0;
    virtual void OnEndDrag(PointerEventData&) {}
};

}  // namespace deadeye
