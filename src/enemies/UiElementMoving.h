// Keeps an interface image under the pointer, every frame.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Image;

class UiElementMoving : public Behaviour {
public:
    Ref<Image> point;

    void Update() override;

    static void Reflect(Reflector<UiElementMoving>& r);
};

}  // namespace deadeye
