// The ad units of the build, one per placement kind. Settings, not secrets: the ad network
// gives them out per application.
#pragma once

#include <string>

namespace deadeye {

class MediationSettings {
public:
    static inline std::string rewardedAdUnitId = "rewarded";
    static inline std::string videoInterstial_S_E = "interstitial-selection-exit";
    static inline std::string videoInterstial_C_P_F = "interstitial-complete-pause-fail";
    static inline std::string cpInterstial = "interstitial-next";
};

}  // namespace deadeye
