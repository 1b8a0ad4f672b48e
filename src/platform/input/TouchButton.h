// An on-screen button of the kit: it holds a named kit button ("Fire1") down while any
// finger presses it. The object needs a graphic to catch the touches.
#pragma once

#include <set>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/PointerDownHandler.h"
#include "platform/ui/PointerUpHandler.h"

namespace deadeye {

template <class T> class Reflector;

class TouchButton : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    std::string buttonName = "Fire1";

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    // A button hidden while pressed lets go, so the kit button is not stuck down.
    void OnDisable() override;

    static void Reflect(Reflector<TouchButton>& r);

private:
    std::set<int> pointers_;  // the pointers pressing it now
};

}  // namespace deadeye
