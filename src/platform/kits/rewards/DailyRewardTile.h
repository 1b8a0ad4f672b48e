// What one day's tile of the daily-rewards panel shows.
#pragma once

#include "platform/kits/rewards/Reward.h"

namespace deadeye {

enum class DailyRewardTileState : int {
    Claimed = 0,   // already taken in the current run
    Ready = 1,     // the due day, claimable now
    Next = 2,      // the due day, claimable from the next day on
    Upcoming = 3,  // later in the run
};

struct DailyRewardTile {
    int day = 0;
    Reward reward;
    DailyRewardTileState state = DailyRewardTileState::Upcoming;
};

}  // namespace deadeye
