// The engine's clocks, shared by everything on the main thread. Game time stops with the
// time scale; unscaled and real time do not. All values are seconds.
#pragma once

namespace deadeye {

class Time {
public:
    static float timeScale;          // 0 freezes game time and fixed steps
    static float deltaTime;          // scaled and capped; the fixed step inside FixedUpdate
    static float unscaledDeltaTime;  // real time since the last frame, capped like deltaTime
    static float realDeltaTime;      // wall-clock time since the last frame, uncapped (audio output)
    static float fixedDeltaTime;     // length of one physics step, settable at run time
    static float maximumDeltaTime;   // a frame never advances game time by more than this
    static double time;              // game time since start-up
    static double unscaledTime;
    static double fixedTime;
    static double realtimeSinceStartup;
    static long frameCount;
    static bool inFixedTimeStep;

    // Back to the start-up values; a new world calls it.
    static void Reset();
};

}  // namespace deadeye
