// One running tween as the tween system keeps it; handles point at it weakly.
#pragma once

#include <functional>
#include <optional>

#include "platform/core/Ref.h"
#include "platform/kits/tween/AnimationCurve.h"
#include "platform/kits/tween/Ease.h"

namespace deadeye {

enum class TweenLoop { Restart, PingPong };

struct TweenState {
    // What the tween animates: it is the key for cancelling and, when set, a destroyed target
    // ends the tween silently.
    Ref<Object> target;
    bool hasTarget = false;

    float duration = 0.f;  // seconds of one cycle
    float delay = 0.f;     // seconds before the first cycle
    bool ignoreTimeScale = false;
    EaseType ease = EaseType::Linear;
    std::optional<AnimationCurve> curve;  // replaces `ease` when set
    int cycles = 1;                       // cycles to run; 0 or less runs for ever
    TweenLoop loop = TweenLoop::Restart;

    // Reads the start value when the first cycle begins; writes the value at an eased fraction.
    std::function<void()> begin;
    std::function<void(float)> apply;
    std::function<void()> onComplete;

    // Progress, advanced by the tween system.
    float elapsed = 0.f;
    int cyclesDone = 0;
    bool started = false;
    bool finished = false;
};

}  // namespace deadeye
