// Ad placements: the unit of each placement kind, handed to the ad wrapper when one runs.
#include "services/KelvaneAdsHelperClass.h"

#include "services/AdsPlugin.h"
#include "services/MediationSettings.h"

namespace deadeye {

void KelvaneAdsHelperClass::LoadAllAds() {
    LoadSimpleBanner();
    LoadRectBanner();
    if (AdsPlugin* ads = AdsPlugin::Instance())
        for (const std::string* unit : {&MediationSettings::cpInterstial, &MediationSettings::videoInterstial_C_P_F,
                                        &MediationSettings::videoInterstial_S_E})
            ads->LoadInterstitialAd(*unit);
    LoadRewardedVideo();
}

void KelvaneAdsHelperClass::LoadSimpleBanner() {
    HideAllBannerAds();
    if (AdsPlugin* ads = AdsPlugin::Instance())
        ads->loadBannerAd(MediationSettings::simpleBannerAdUnitId, MediationSettings::bannerSize,
                          MediationSettings::bannerPosition);
}

void KelvaneAdsHelperClass::LoadRectBanner() {
    if (AdsPlugin* ads = AdsPlugin::Instance()) ads->requestRectangleAd(AdPosition::BottomLeft);
}

void KelvaneAdsHelperClass::LoadRewardedVideo() {
    if (AdsPlugin* ads = AdsPlugin::Instance()) ads->LoadRewardedAd(MediationSettings::rewardedAdUnitId);
}

void KelvaneAdsHelperClass::ShowSimpleBanner() {
    HideAllBannerAds();
    if (AdsPlugin* ads = AdsPlugin::Instance()) ads->ShowBanner(MediationSettings::simpleBannerAdUnitId);
}

void KelvaneAdsHelperClass::ShowRectBanner() {
    if (AdsPlugin* ads = AdsPlugin::Instance()) ads->showRectangleAd();
}

void KelvaneAdsHelperClass::HideAllBannerAds() {
    HideRectangleAd();
    HideSimpleBanner();
}

void KelvaneAdsHelperClass::HideSimpleBanner() {
    if (AdsPlugin* ads = AdsPlugin::Instance()) ads->HideBanner(MediationSettings::simpleBannerAdUnitId);
}

void KelvaneAdsHelperClass::HideRectangleAd() {
    if (AdsPlugin* ads = AdsPlugin::Instance()) ads->hideRectangleAd();
}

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
