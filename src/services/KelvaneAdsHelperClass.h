// The placements' single entry to ads: picks the ad unit and asks the ad wrapper. Without an
// ad wrapper in the run nothing is shown and no rewarded video is available.
#pragma once

#include <string>

#include "services/RewardedType.h"

namespace deadeye {

class KelvaneAdsHelperClass {
public:
    static void ShowVideoAd(bool isSelection_Exit);
    static void ShowCpAd();
    static bool IsRewardedAvailable();
    static void ShowRewardedVideo(RewardedType type);
};

}  // namespace deadeye
