// Button click sounds and the press-shrink.
#include "menus/ButtonSoundHandler.h"

#include "menus/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace deadeye {

// Plays a click sound through the shared SoundManager and shrinks the button while it is held.
// Start subscribes to the button's click and OnDestroy unsubscribes, while the pointer handlers
// save the size at press and put it back at release. The two parts are independent, so the shrink
// works even where no sound is hooked up.
void ButtonSoundHandler::Reflect(Reflector<ButtonSoundHandler>& r) {
    r.base<Behaviour>();
    r.field("isNext", &ButtonSoundHandler::isNext).field("isIndependant", &ButtonSoundHandler::isIndependant);
}
DEADEYE_REGISTER(ButtonSoundHandler)

void ButtonSoundHandler::Start() {
    button = GetComponent<Button>();
    // If no manager exists at this moment, no listener is added, and one that appears later does
    // not bring the sound back.
    if (!button || !SoundManager::Instance()) return;
    // The manager is looked up at each click, so a manager gone since costs only the sound.
    const bool next = isNext;
    // The lambda captures a copy of isNext, so changing the field after Start does not change the
    // sound.
    listener_ = button->onClick.AddListener([next] {
        SoundManager* sound = SoundManager::Instance();
        if (!sound) return;
        if (next) sound->PlayNextSound();
        else sound->PlayButtonSound();
    });
    listening_ = true;
}

void ButtonSoundHandler::OnDestroy() {
    if (button && listening_) button->onClick.RemoveListener(listener_);
    listening_ = false;
}

void ButtonSoundHandler::OnPointerDown(PointerEventData&) {
    Log::Line(gameObject()->name(), " Was Clicked.");
    // Shrinking twice would save the already reduced size, and the release would then restore
    // that.
    if (pressed_) return;  // a second finger on a pressed button
    pressed_ = true;
    if (isIndependant) {
        const Vector3 scale = transform()->localScale();
        // size holds a scale here but a rectangle size in the other branch, so isIndependant must
        // not change between press and release.
        size = Vector2(scale.x, scale.y);
        transform()->set_localScale(Vector3(scale.x - 0.1f, scale.y - 0.1f, 1.f));
    } else if (auto* rect = GetComponent<RectTransform>()) {
        size = rect->sizeDelta();
        // A twentieth comes off each side: 200 by 60 becomes 190 by 57.
        rect->set_sizeDelta(size - size / 20.f);
    }
}

void ButtonSoundHandler::OnPointerUp(PointerEventData&) {
    // Without a press, size may still be zero, and restoring it would collapse the button.
    if (!pressed_) return;
    pressed_ = false;
    if (isIndependant) {
        const Vector3 scale = transform()->localScale();
        transform()->set_localScale(Vector3(size.x, size.y, scale.z));
    } else if (auto* rect = GetComponent<RectTransform>()) {
        rect->set_sizeDelta(size);
    }
    Log::Line(gameObject()->name(), " Was done.");
}

}  // namespace deadeye
