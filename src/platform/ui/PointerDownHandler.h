// A pointer went down on the object (or a child without a handler of its own).
#pragma once

#include "platform/ui/PointerEventData.h"

namespace deadeye {

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};

}  // namespace deadeye
