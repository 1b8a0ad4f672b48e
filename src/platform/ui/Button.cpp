// Button clicks.
#include "platform/ui/Button.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

// Passes a click on to the `onClick` listeners while the button is interactable, and reflects that
// event for the Selectable-based widget.
void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Reflect(Reflector<Button>& r) {
    r.base<Selectable>();
    r.field("onClick", &Button::onClick);
}

DEADEYE_REGISTER(Button)

}  // namespace deadeye
