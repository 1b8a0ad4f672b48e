// A value tween any behaviour can run as one of its routines: calls an action with a value
// moving from start to end over a duration of game time.
#pragma once

#include <functional>

#include "data/Easing.h"
#include "platform/core/Behaviour.h"

namespace deadeye {

class BehaviourExtension {
public:
    // The action runs once at time 0, once per frame while time < duration, and last with
    // exactly `end`; then onComplete. Without an action the routine ends at once.
    static RoutineHandle Tween(Behaviour& behaviour, float start, float end, float duration,
                               std::function<void(float)> action);
    static RoutineHandle Tween(Behaviour& behaviour, float start, float end, float duration,
                               std::function<void(float)> action, std::function<void()> onCompleteDelegate);
    static RoutineHandle Tween(Behaviour& behaviour, float start, float end, float duration,
                               std::function<void(float)> action, Easing::Type easing);
    static RoutineHandle Tween(Behaviour& behaviour, float start, float end, float duration,
                               std::function<void(float)> action, std::function<void()> onCompleteDelegate,
                               Easing::Type easing);
};

}  // namespace deadeye
