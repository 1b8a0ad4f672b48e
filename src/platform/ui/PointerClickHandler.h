// The pointer that pressed the object went up over it again.
#pragma once

#include "platform/ui/PointerEventData.h"

namespace deadeye {

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};

}  // namespace deadeye
