// On-screen kit buttons.
#include "platform/input/TouchButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

void TouchButton::OnPointerDown(PointerEventData&) {
    if (held_) return;
    held_ = true;
    InputSystem::For(gameObject()->world()).PressButton(buttonName);
}

void TouchButton::OnPointerUp(PointerEventData&) { Release(); }
void TouchButton::OnDisable() { Release(); }

void TouchButton::Release() {
    if (!held_) return;
    held_ = false;
    if (auto* input = gameObject()->world().GetSystem<InputSystem>()) input->ReleaseButton(buttonName);
}

void TouchButton::Reflect(Reflector<TouchButton>& r) {
    r.base<Behaviour>();
    r.field("buttonName", &TouchButton::buttonName);
}

DEADEYE_REGISTER(TouchButton)

}  // namespace deadeye
