// The placements' single entry to ads: picks the ad unit and asks the ad wrapper. Without an
// ad wrapper in the run nothing is shown and no rewarded video is available.
#pragma once

#include <string>

#include "platform/services/ads/AdSize.h"
#include "services/RewardedType.h"

namespace deadeye {

class KelvaneAdsHelperClass {
public:
    // Every unit the game places, loaded when the wrapper starts.
    static void LoadAllAds();
    static void LoadSimpleBanner();
    static void LoadSmartBanner();
    static void LoadBanner(const std::string& bannerAdUnit, AdSize adSize, AdPosition position);
    static void LoadAdpativeBanner();
    static void LoadRectBanner();
    static void LoadRewardedVideo();

    static void ShowSimpleBanner();
    static void ShowSmartBanner();
    static void ShowAdaptiveBanner();
    static void ShowBanner(const std::string& bannerAdUnit);
    static void ShowRectBanner();
    static void HideAllBannerAds();
    static void HideRectangleAd();
    static void HideAdaptiveBanner();
    static void HideSimpleBanner();
    static void HideSmartBanner();
    static void HideBanner(const std::string& adUnit);

    static void ShowVideoAd(bool isSelection_Exit);
    static void ShowCpAd();
    static bool IsRewardedAvailable();
    static void ShowRewardedVideo(RewardedType type);
};

}  // namespace deadeye
