// Ad placements: the unit of each placement kind, handed to the ad wrapper when one runs.
#include "services/KelvaneAdsHelperClass.h"

#include "services/AdsPlugin.h"
#include "services/MediationSettings.h"

namespace deadeye {

void KelvaneAdsHelperClass::ShowVideoAd(bool isSelection_Exit) {
    if (AdsPlugin* ads = AdsPlugin::Instance())
        ads->showInterstitialAd(isSelection_Exit ? MediationSettings::videoInterstial_S_E
                                                 : MediationSettings::videoInterstial_C_P_F,
                                false);
}

void KelvaneAdsHelperClass::ShowCpAd() {
    if (AdsPlugin* ads = AdsPlugin::Instance()) ads->showInterstitialAd(MediationSettings::cpInterstial, false);
}

bool KelvaneAdsHelperClass::IsRewardedAvailable() {
    AdsPlugin* ads = AdsPlugin::Instance();
    return ads && ads->IsRewardedAdAvailable(MediationSettings::rewardedAdUnitId);
}

void KelvaneAdsHelperClass::ShowRewardedVideo(RewardedType type) {
    if (AdsPlugin* ads = AdsPlugin::Instance()) ads->ShowRewardedVideo(MediationSettings::rewardedAdUnitId, type);
}

}  // namespace deadeye
