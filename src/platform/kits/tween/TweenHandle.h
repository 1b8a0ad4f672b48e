// The caller's grip on a tween: options set right after creation, before its first frame,
// and cancelling. A handle outliving its tween does nothing.
#pragma once

#include <functional>
#include <memory>

#include "platform/kits/tween/TweenState.h"

namespace deadeye {

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

    TweenHandle& setEase(EaseType ease);
    // The curve maps the fraction of time (0..1) to the fraction of the way.
    TweenHandle& setEase(const AnimationCurve& curve);
    TweenHandle& setDelay(float seconds);
    // Called once, after the final value has been applied; never for a cancelled tween.
    TweenHandle& setOnComplete(std::function<void()> onComplete);
    // Real time instead of game time: the tween runs on while the time scale is 0.
    TweenHandle& setIgnoreTimeScale(bool ignore = true);
    // Runs `cycles` times from the start (0 or less: for ever).
    TweenHandle& setLoopCount(int cycles);
    // Runs `cycles` legs, every second one backwards (0 or less: for ever).
    TweenHandle& setLoopPingPong(int cycles);

    // Stops the tween where it is, without its completion call.
    void Cancel();
    bool isActive() const;

private:
    std::shared_ptr<TweenState> Live() const;
    std::weak_ptr<TweenState> state_;
};

}  // namespace deadeye
