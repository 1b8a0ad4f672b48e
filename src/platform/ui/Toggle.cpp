// Toggle state and its check mark.
#include "platform/ui/Toggle.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

// Keeps a toggle's state and its graphic in step. Setters, clicks and enabling all go through
// Set(), which stores the state and updates the graphic before any listener hears of it.
void Toggle::Set(bool on, bool notify) {
    const bool changed = on != isOn_;
    isOn_ = on;
    if (graphic) graphic->set_enabled(isOn_);
    if (changed && notify) onValueChanged.Invoke(isOn_);
}

void Toggle::set_isOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) set_isOn(!isOn_);
}

// The reflected field writes isOn_ directly, past Set(), so enabling brings the graphic in line
// without telling listeners.
void Toggle::OnEnable() { Set(isOn_, false); }

void Toggle::Reflect(Reflector<Toggle>& r) {
    r.base<Selectable>();
    r.field("isOn", &Toggle::isOn_).field("graphic", &Toggle::graphic).field("onValueChanged", &Toggle::onValueChanged);
}

DEADEYE_REGISTER(Toggle)

}  // namespace deadeye
