// Pressed state of pointer-operated widgets.
#include "platform/ui/Selectable.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

// Tracks whether a pointer holds the widget. A press counts only while the widget is interactable,
// but release and disabling clear it unconditionally, so switching interactable off mid-press
// leaves nothing stuck.
void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }
void Selectable::OnDisable() { pressed_ = false; }

void Selectable::Reflect(Reflector<Selectable>& r) {
    r.base<Behaviour>();
    r.field("interactable", &Selectable::interactable).field("targetGraphic", &Selectable::targetGraphic);
}

DEADEYE_REGISTER(Selectable)

}  // namespace deadeye
