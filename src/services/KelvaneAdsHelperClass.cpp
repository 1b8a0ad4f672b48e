// Ad placements: the unit of each placement kind, handed to the ad wrapper when one runs.
#include "services/KelvaneAdsHelperClass.h"

#include "services/AdsPlugin.h"
#include "services/MediationSettings.h"

namespace deadeye {

// Maps each kind of placement to its unit in MediationSettings and forwards the request to
// AdsPlugin. The class keeps no state: the wrapper is looked up on each call, and a null one turns
// the call into a no-op, or into false for the availability question. Loading or showing a banner
// by unit first runs HideAllBannerAds, so that a new banner replaces the old one. The rectangle
// skips that step both when it loads and when it shows.
void KelvaneAdsHelperClass::LoadAllAds() {
    // Comes before the rectangle on purpose of order: this call hides every banner kind, the
    // rectangle included, while LoadRectBanner hides nothing.
    LoadSimpleBanner();
    LoadRectBanner();
    if (AdsPlugin* ads = AdsPlugin::Instance())
        for (const std::string* unit : {&MediationSettings::cpInterstial, &MediationSettings::videoInterstial_C_P_F,
                                        &MediationSettings::videoInterstial_S_E})
            ads->LoadInterstitialAd(*unit);
    LoadRewardedVideo();
}

void KelvaneAdsHelperClass::LoadSimpleBanner() {
    LoadBanner(MediationSettings::simpleBannerAdUnitId, MediationSettings::bannerSize, MediationSettings::bannerPosition);
}

void KelvaneAdsHelperClass::LoadSmartBanner() {
    // Differs from the simple banner in unit and size only; both sit at bannerPosition.
    LoadBanner(MediationSettings::smartBannerAdUnitId, AdSize::FullWidth(), MediationSettings::bannerPosition);
}

void KelvaneAdsHelperClass::LoadBanner(const std::string& bannerAdUnit, AdSize adSize, AdPosition position) {
    HideAllBannerAds();
    if (AdsPlugin* ads = AdsPlugin::Instance()) ads->loadBannerAd(bannerAdUnit, adSize, position);
}

void KelvaneAdsHelperClass::LoadAdpativeBanner() {
    // The adaptive banner has its own wrapper call, with its own position setting and no size, so
    // it cannot go through LoadBanner and has to repeat the hiding step.
    HideAllBannerAds();
    if (AdsPlugin* ads = AdsPlugin::Instance())
        ads->LoadAdaptiveBanner(MediationSettings::adaptiveBannerAdUnit, MediationSettings::adaptiveBannerAdPosition);
}

void KelvaneAdsHelperClass::LoadRectBanner() {
    // The one load here that passes no unit, and its corner is fixed in code instead of read from
    // MediationSettings.
    if (AdsPlugin* ads = AdsPlugin::Instance()) ads->requestRectangleAd(AdPosition::BottomLeft);
}

void KelvaneAdsHelperClass::LoadRewardedVideo() {
    if (AdsPlugin* ads = AdsPlugin::Instance()) ads->LoadRewardedAd(MediationSettings::rewardedAdUnitId);
}

// With the built-in settings the simple and smart units are both "banner", so these two ask for
// the same unit until the run's settings tell them apart.
void KelvaneAdsHelperClass::ShowSimpleBanner() { ShowBanner(MediationSettings::simpleBannerAdUnitId); }
void KelvaneAdsHelperClass::ShowSmartBanner() { ShowBanner(MediationSettings::smartBannerAdUnitId); }
void KelvaneAdsHelperClass::ShowAdaptiveBanner() { ShowBanner(MediationSettings::adaptiveBannerAdUnit); }

void KelvaneAdsHelperClass::ShowBanner(const std::string& bannerAdUnit) {
    // Also hides the unit about to be shown, so the hiding must come before the show call.
    HideAllBannerAds();
    if (AdsPlugin* ads = AdsPlugin::Instance()) ads->ShowBanner(bannerAdUnit);
}

void KelvaneAdsHelperClass::ShowRectBanner() {
    if (AdsPlugin* ads = AdsPlugin::Instance()) ads->showRectangleAd();
}

// LoadBanner, LoadAdpativeBanner and ShowBanner rely on this list to clear the screen, so a new
// banner kind has to be added here too.
void KelvaneAdsHelperClass::HideAllBannerAds() {
    HideRectangleAd();
    HideAdaptiveBanner();
    HideSimpleBanner();
    HideSmartBanner();
}

void KelvaneAdsHelperClass::HideRectangleAd() {
    if (AdsPlugin* ads = AdsPlugin::Instance()) ads->hideRectangleAd();
}

void KelvaneAdsHelperClass::HideAdaptiveBanner() { HideBanner(MediationSettings::adaptiveBannerAdUnit); }
void KelvaneAdsHelperClass::HideSimpleBanner() { HideBanner(MediationSettings::simpleBannerAdUnitId); }
void KelvaneAdsHelperClass::HideSmartBanner() { HideBanner(MediationSettings::smartBannerAdUnitId); }

void KelvaneAdsHelperClass::HideBanner(const std::string& adUnit) {
    if (AdsPlugin* ads = AdsPlugin::Instance()) ads->HideBanner(adUnit);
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
    // The null test comes first, so a run without a wrapper answers false instead of calling
    // through a null pointer.
    return ads && ads->IsRewardedAdAvailable(MediationSettings::rewardedAdUnitId);
}

void KelvaneAdsHelperClass::ShowRewardedVideo(RewardedType type) {
    if (AdsPlugin* ads = AdsPlugin::Instance()) ads->ShowRewardedVideo(MediationSettings::rewardedAdUnitId, type);
}

}  // namespace deadeye
