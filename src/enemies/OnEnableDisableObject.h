// A relay: raises one designer-wired event when its object is shown and another when it is
// hidden.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/PersistentEvent.h"

namespace deadeye {

template <class T> class Reflector;

class OnEnableDisableObject : public Behaviour {
public:
    PersistentEvent<> onEnableObject;
    PersistentEvent<> onDisableObject;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<OnEnableDisableObject>& r);
};

}  // namespace deadeye
