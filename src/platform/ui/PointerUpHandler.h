// The pointer that pressed the object went up, wherever it is now.
#pragma once

#include "platform/ui/PointerEventData.h"

namespace deadeye {

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};

}  // namespace deadeye
