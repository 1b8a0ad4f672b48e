// The earliest game time and real time at which something waiting in a world wakes.
#pragma once

#include <algorithm>
#include <limits>

namespace deadeye {

struct WakeTimes {
    double gameTime = std::numeric_limits<double>::infinity();  // Time::time
    double realTime = std::numeric_limits<double>::infinity();  // Time::realtimeSinceStartup

    void AtGameTime(double at) { gameTime = std::min(gameTime, at); }
    void AtRealTime(double at) { realTime = std::min(realTime, at); }
};

}  // namespace deadeye
