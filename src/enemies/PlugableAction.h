// One step of a character's action list: a shared designer asset that acts on the controller
// that runs it.
#pragma once

#include "platform/content/DataAsset.h"

namespace deadeye {

template <class T> class Reflector;
class StateController;

class PlugableAction : public DataAsset {
public:
    bool canCallInUpdate = false;  // the controller runs it every frame while it is current

    virtual void DoAction(StateController& controller) = 0;

    static void Reflect(Reflector<PlugableAction>& r);
};

}  // namespace deadeye
