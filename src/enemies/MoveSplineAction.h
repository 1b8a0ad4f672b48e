// The action that walks a character along the first of its controller's paths and moves the
// controller on to its next action when the path ends.
#pragma once

#include "enemies/PlugableAction.h"

namespace deadeye {

class MoveSplineAction : public PlugableAction {
public:
    void DoAction(StateController& controller) override;

    static void Reflect(Reflector<MoveSplineAction>& r);
};

}  // namespace deadeye
