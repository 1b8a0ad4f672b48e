// On-screen kit buttons.
#include "platform/input/TouchButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

// Turns the fingers on an on-screen button into a single hold of the named button in InputSystem.
// pointers_ keeps the ids now pressing: the first one down starts the hold and the last one up
// ends it, while disabling ends it at once.
void TouchButton::OnPointerDown(PointerEventData& event) {
    if (pointers_.insert(event.pointerId).second && pointers_.size() == 1)
        InputSystem::For(gameObject()->world()).PressButton(buttonName);
}

void TouchButton::OnPointerUp(PointerEventData& event) {
    // An unknown id has nothing to end, which covers a finger lifted after OnDisable emptied the
    // set.
    if (pointers_.erase(event.pointerId) == 0 || !pointers_.empty()) return;
    auto* input = gameObject()->world().GetSystem<InputSystem>();
    if (input == nullptr) return;
    // A press the window lost lets go without the release that game code acts on.
    if (event.canceled) input->DropButton(buttonName);
    else input->ReleaseButton(buttonName);
}

void TouchButton::OnDisable() {
    if (pointers_.empty()) return;
    // Emptied so that the next finger down counts as a first press again.
    pointers_.clear();
    if (auto* input = gameObject()->world().GetSystem<InputSystem>()) input->ReleaseButton(buttonName);
}

void TouchButton::Reflect(Reflector<TouchButton>& r) {
    r.base<Behaviour>();
    r.field("buttonName", &TouchButton::buttonName);
}

DEADEYE_REGISTER(TouchButton)

}  // namespace deadeye
