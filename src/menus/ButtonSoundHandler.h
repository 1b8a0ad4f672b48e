// Gives an interface button its click sound and a press-shrink: the button's rectangle to
// 95 %, or (for an independent object) its scale down by 0.1, until the pointer is released.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/PointerDownHandler.h"
#include "platform/ui/PointerUpHandler.h"

namespace deadeye {

template <class T> class Reflector;
class Button;

class ButtonSoundHandler : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    bool isNext = false;         // the next-step click instead of the plain click
    bool isIndependant = false;  // shrink the object's scale instead of the button's rectangle

    void Start() override;
    void OnDestroy() override;
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;

    static void Reflect(Reflector<ButtonSoundHandler>& r);

private:
    Ref<Button> button;
    Vector2 size{0.f};  // saved at press
    Event<>::ListenerId listener_ = 0;
    bool listening_ = false;
    bool pressed_ = false;  // a release restores only what a press saved
};

}  // namespace deadeye
