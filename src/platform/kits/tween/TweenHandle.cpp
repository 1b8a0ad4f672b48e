// Options and cancelling through a tween's handle.
#include "platform/kits/tween/TweenHandle.h"

#include <algorithm>

namespace deadeye {

// Changes a tween's settings through a weak reference, so a handle does not own its tween. The
// setters, Cancel and isActive go through Live, which yields the state only while it exists and is
// unfinished. Otherwise a setter changes nothing and still returns the handle for chaining.
std::shared_ptr<TweenState> TweenHandle::Live() const {
    auto state = state_.lock();
    return state && !state->finished ? state : nullptr;
}

TweenHandle& TweenHandle::setEase(EaseType ease) {
    if (auto s = Live()) {
        s->ease = ease;
        // A set curve takes precedence over the ease type, so it has to be cleared for the new
        // ease to show.
        s->curve.reset();
    }
    return *this;
}

TweenHandle& TweenHandle::setEase(const AnimationCurve& curve) {
    if (auto s = Live()) s->curve = curve;
    return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
    if (auto s = Live()) s->delay = std::max(0.f, seconds);
    return *this;
}

TweenHandle& TweenHandle::setOnComplete(std::function<void()> onComplete) {
    if (auto s = Live()) s->onComplete = std::move(onComplete);
    return *this;
}

TweenHandle& TweenHandle::setIgnoreTimeScale(bool ignore) {
    if (auto s = Live()) s->ignoreTimeScale = ignore;
    return *this;
}

TweenHandle& TweenHandle::setLoopCount(int cycles) {
    if (auto s = Live()) {
        s->cycles = cycles;
        s->loop = TweenLoop::Restart;
    }
    return *this;
}

TweenHandle& TweenHandle::setLoopPingPong(int cycles) {
    if (auto s = Live()) {
        s->cycles = cycles;
        s->loop = TweenLoop::PingPong;
    }
    return *this;
}

void TweenHandle::Cancel() {
    // The system skips the marked tween and erases it in EarlyUpdate.
    if (auto s = Live()) s->finished = true;
}

bool TweenHandle::isActive() const { return Live() != nullptr; }

}  // namespace deadeye
