// The placements' single entry to ads: picks the ad unit and asks the ad wrapper. Without an
// ad wrapper in the run nothing is shown and no rewarded video is available.
#pragma once

#include <string>

#include "services/RewardedType.h"

namespace deadeye {

class KelvaneAdsHelperClass {
public:
    // Every unit the game places, loaded when the wrapper starts.
    static void LoadAllAds();
    static void LoadSimpleBanner();
    static void LoadRectBanner();
    static void LoadRewardedVideo();

    static void ShowSimpleBanner();
    static void ShowRectBanner();
    static void HideAllBannerAds();
    static void HideSimpleBanner();
    static void HideRectangleAd();

    static void ShowVideoAd(bool isSelection_Exit);
    static void ShowCpAd();
    static bool IsRewardedAvailable();
    static void ShowRewardedVideo(RewardedType type);
};

}  // namespace deadeye
