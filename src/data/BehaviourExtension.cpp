// The value tween routine.
#include "data/BehaviourExtension.h"

#include "platform/core/Time.h"
#include "platform/math/Math.h"

namespace deadeye {

namespace {
// Moves a value from start to end as a coroutine, one step a frame. The Tween overloads fill in
// linear easing or an empty completion call and meet in the last one, which has the behaviour run
// this routine. The parameters are taken by value so that the coroutine keeps its own copies after
// the caller has returned.
Routine TweenRoutine(float start, float end, float duration, std::function<void(float)> action,
                     std::function<void()> onComplete, Easing::Type easing) {
    if (!action) co_return;
    const Easing::Function ease = Easing::Get(easing);
    float time = 0;
    do {
        // A zero duration would divide 0 by 0; it is treated as already complete.
        const float progress = duration > 0 ? time / duration : 1.f;
        action(Mathf::Lerp(start, end, ease(progress)));
        // Time moves on before the wait. With a duration of 1 and frames of 0.4, the action sees
        // 0, 0.4 and 0.8, and 1.2 then ends the loop.
        time += Time::deltaTime;
        co_await NextFrame{};
    } while (time < duration);
    // The loop's last step usually falls short, at 0.8 in that example, so the end value is passed
    // directly, without easing.
    action(end);
    if (onComplete) onComplete();
}
}  // namespace

RoutineHandle BehaviourExtension::Tween(Behaviour& behaviour, float start, float end, float duration,
                                        std::function<void(float)> action) {
    return Tween(behaviour, start, end, duration, std::move(action), nullptr, Easing::Type::Linear);
}

RoutineHandle BehaviourExtension::Tween(Behaviour& behaviour, float start, float end, float duration,
                                        std::function<void(float)> action, std::function<void()> onCompleteDelegate) {
    return Tween(behaviour, start, end, duration, std::move(action), std::move(onCompleteDelegate), Easing::Type::Linear);
}

RoutineHandle BehaviourExtension::Tween(Behaviour& behaviour, float start, float end, float duration,
                                        std::function<void(float)> action, Easing::Type easing) {
    return Tween(behaviour, start, end, duration, std::move(action), nullptr, easing);
}

RoutineHandle BehaviourExtension::Tween(Behaviour& behaviour, float start, float end, float duration,
                                        std::function<void(float)> action, std::function<void()> onCompleteDelegate,
                                        Easing::Type easing) {
    return behaviour.StartRoutine(
        TweenRoutine(start, end, duration, std::move(action), std::move(onCompleteDelegate), easing));
}

}  // namespace deadeye
