// A delayed relay: raises its designer-wired enable event a set time after its object is
// shown, unless the object is hidden first; hiding raises the disable event at once.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/PersistentEvent.h"

namespace deadeye {

template <class T> class Reflector;

class OnEnableDisableObjectDelay : public Behaviour {
public:
    int delay = 0;  // seconds of game time
    PersistentEvent<> onEnableObject;
    PersistentEvent<> onDisableObject;

    void OnEnable() override;
    void OnDisable() override;
    // Raises onEnableObject; scheduled when the object is shown.
    void AfterDelay();

    static void Reflect(Reflector<OnEnableDisableObjectDelay>& r);
};

}  // namespace deadeye
