// The ad units of the build, one per placement kind, and where the banners sit. Settings, not
// secrets: the ad network gives them out per application.
#pragma once

#include <string>

#include "platform/services/ads/AdSize.h"

namespace deadeye {

class MediationSettings {
public:
    static inline std::string simpleBannerAdUnitId = "banner";
    static inline std::string rectangleAdUnitId = "rectangle";
    static inline std::string rewardedAdUnitId = "rewarded";
    static inline std::string videoInterstial_S_E = "interstitial-selection-exit";
    static inline std::string videoInterstial_C_P_F = "interstitial-complete-pause-fail";
    static inline std::string cpInterstial = "interstitial-next";
    static inline AdPosition bannerPosition = AdPosition::Top;
    static inline AdSize bannerSize = AdSize::Banner();
    static inline bool userConsent = false;  // set by the consent flow
};

}  // namespace deadeye
