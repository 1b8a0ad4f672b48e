// A subsystem the frame loop drives at fixed points: physics, input, rendering, audio, services.
#pragma once

#include "platform/core/WakeTimes.h"

namespace deadeye {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After FixedUpdate, once per fixed step of `step` seconds of game time.
    virtual void FixedStep(float /*step*/) {}
    // Before Update: read input, deliver finished network requests.
    virtual void EarlyUpdate() {}
    // After LateUpdate: draw the frame, advance audio.
    virtual void Render() {}
    // The world is about to tear down every object.
    virtual void Shutdown() {}
    // True when its steps and frames would change nothing until some other part of the
    // world acts on it, so that idle frames may pass it by.
    virtual bool Quiescent() const { return false; }
    // When a quiescent system would next act on the clocks alone (a timer of its own comes
    // due): no frame at or after that is passed by idle.
    virtual void AddWakeTimes(WakeTimes& /*wake*/) const {}
    // A frame passes idle: what the system does with the clocks alone, exactly as a frame
    // would do it, at the same point of the frame: where EarlyUpdate runs (audio playback
    // moves on with real time, the layout follows) and where Render runs (animations advance).
    // As in a frame, every system's early part runs before any system's end-of-frame part.
    virtual void PassIdleEarlyUpdate() {}
    virtual void PassIdleRender() {}
};

}  // namespace deadeye
