// Storage and start-up values of the engine clocks.
#include "platform/core/Time.h"

namespace deadeye {

// Holds the one shared copy of each engine clock and puts them all back to their start-up values
// on Reset. The defaults are written out twice, here and in Reset, so a change to one must be made
// in both.
float Time::timeScale = 1.f;
float Time::deltaTime = 0.f;
float Time::unscaledDeltaTime = 0.f;
float Time::realDeltaTime = 0.f;
float Time::fixedDeltaTime = 0.02f;
float Time::maximumDeltaTime = 1.f / 3.f;
double Time::time = 0;
double Time::unscaledTime = 0;
double Time::fixedTime = 0;
double Time::realtimeSinceStartup = 0;
long Time::frameCount = 0;
bool Time::inFixedTimeStep = false;

void Time::Reset() {
    timeScale = 1.f;
    deltaTime = 0.f;
    unscaledDeltaTime = 0.f;
    realDeltaTime = 0.f;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.f / 3.f;
    time = unscaledTime = fixedTime = realtimeSinceStartup = 0;
    frameCount = 0;
    inFixedTimeStep = false;
}

}  // namespace deadeye
