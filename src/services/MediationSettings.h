// The ad units of the build, one per placement kind, and where the banners sit. Settings, not
// secrets: the ad network gives them out per application. The run's settings (ad* keys) replace
// these when the wrapper starts.
#pragma once

#include <string>

#include "platform/services/ads/AdSize.h"

namespace deadeye {

class MediationSettings {
public:
    static inline std::string applicationId = "deadeye-simulated-app";
    static inline std::string testDeviceId;
    static inline std::string smartBannerAdUnitId = "banner";
    static inline std::string simpleBannerAdUnitId = "banner";
    static inline std::string adaptiveBannerAdUnit;
    static inline std::string rectangleAdUnitId = "rectangle";
    static inline std::string rewardedAdUnitId = "rewarded";
    static inline std::string videoInterstial_S_E = "interstitial-selection-exit";
    static inline std::string videoInterstial_C_P_F = "interstitial-complete-pause-fail";
    static inline std::string cpInterstial = "interstitial-next";
    static inline AdPosition adaptiveBannerAdPosition = AdPosition::Top;
    static inline AdPosition bannerPosition = AdPosition::Top;
    static inline AdSize bannerSize = AdSize::Banner();
    static inline bool userConsent = false;  // set by the consent flow

    // Takes every identifier the run's settings name; the others stay.
    static void ApplyGameSettings();
};

}  // namespace deadeye
