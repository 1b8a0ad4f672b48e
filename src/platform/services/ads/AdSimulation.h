// How the simulated ad network behaves: how long loads take, how often they fill, and what the
// viewer of a full-screen ad does. Times are seconds of real time.
#pragma once

#include <cstdint>

#include "platform/services/ads/AdReward.h"

namespace deadeye {

enum class AdViewer : int {
    WatchToEnd = 0,  // closes the ad when it has played to the end (a rewarded video pays first)
    CloseEarly = 1,  // closes it after closeEarlySeconds, before the reward when that is shorter than the video
    Manual = 2,      // leaves it up until the close control is used (the windowed game)
};

struct AdSimulation {
    double loadLatencySeconds = 0.5;
    // Share of loads that get an ad, 0 to 1.
    double fillRate = 1.0;
    AdViewer viewer = AdViewer::WatchToEnd;
    // Length of a full-screen ad; a rewarded video pays once it has been up this long.
    double videoSeconds = 5.0;
    double closeEarlySeconds = 1.0;
    AdReward reward;
    // Seed of the fill rolls, so that a run can be repeated.
    std::uint64_t seed = 1;
};

}  // namespace deadeye
