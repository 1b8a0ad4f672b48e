// The ad identifiers from the run's settings.
#include "services/MediationSettings.h"

#include "platform/app/GameSettings.h"

namespace deadeye {

// Copies the ad identifiers found in the run's settings over the built-in ones, by walking a table
// that pairs each settings key with the address of the static string it fills. Positions, the
// banner size and the consent flag are not in the table and keep their values.
void MediationSettings::ApplyGameSettings() {
    const std::pair<const char*, std::string*> identifiers[] = {
        {"adApplicationId", &applicationId},
        {"adTestDeviceId", &testDeviceId},
        {"adSmartBannerUnit", &smartBannerAdUnitId},
        {"adSimpleBannerUnit", &simpleBannerAdUnitId},
        {"adAdaptiveBannerUnit", &adaptiveBannerAdUnit},
        {"adRectangleUnit", &rectangleAdUnitId},
        {"adRewardedUnit", &rewardedAdUnitId},
        {"adInterstitialSelectionExitUnit", &videoInterstial_S_E},
        {"adInterstitialCompletePauseFailUnit", &videoInterstial_C_P_F},
        {"adInterstitialNextMissionUnit", &cpInterstial},
    };
    // One local copy serves all lookups, so find and end belong to the same container.
    const auto all = GameSettings::All();
    for (const auto& [key, field] : identifiers)
        if (auto found = all.find(key); found != all.end()) *field = found->second;
}

}  // namespace deadeye
