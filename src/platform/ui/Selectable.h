// The base of widgets a pointer operates: it can be made non-interactable, in which case
// it still catches pointer events (nothing below it reacts) but does nothing with them.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerDownHandler.h"
#include "platform/ui/PointerUpHandler.h"

namespace deadeye {

template <class T> class Reflector;

class Selectable : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // what the widget shows itself on; optional

    // Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // A pointer holds the widget down now.
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnDisable() override;

    static void Reflect(Reflector<Selectable>& r);

private:
    bool pressed_ = false;
};

}  // namespace deadeye
