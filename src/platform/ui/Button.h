// A widget that calls its listeners when clicked: pressed and released over it.
#pragma once

#include "platform/core/PersistentEvent.h"
#include "platform/ui/PointerClickHandler.h"
#include "platform/ui/Selectable.h"

namespace deadeye {

template <class T> class Reflector;

class Button : public Selectable, public PointerClickHandler {
public:
    PersistentEvent<> onClick;

    // Clicks while interactable; a click on a non-interactable button is swallowed.
    void OnPointerClick(PointerEventData& event) override;

    static void Reflect(Reflector<Button>& r);
};

}  // namespace deadeye
