// The ad wrapper's loads, requests and reward flow on the ad network client.
#include "services/AdsPlugin.h"

#include "mission/GamePlayUIHandler.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Ref.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/services/ads/AdsClient.h"
#include "services/AdDisplay.h"
#include "services/KelvaneAdsHelperClass.h"
#include "services/MediationSettings.h"
#include "services/RemoteValues.h"

namespace deadeye {

namespace {

constexpr int kGamePlaySceneIndex = 2;
// The main menu pays the free coins; it is found by its registered name, so that the wrapper
// does not depend on the menus.
constexpr const char* kMainMenuType = "MainMenu";
constexpr const char* kMainMenuReward = "GiveReward";

void PayMainMenu() {
    const TypeInfo* menu = TypeRegistry::Find(kMainMenuType);
    const TypeInfo* owner = nullptr;
    const MethodInfo* giveReward = menu ? menu->FindMethod(kMainMenuReward, &owner) : nullptr;
    if (giveReward != nullptr)
        for (Behaviour* behaviour : FindObjectsOfType<Behaviour>())
            if (void* self = menu->cast(behaviour); self && behaviour->isActiveAndEnabled()) {
                giveReward->call(owner->cast(behaviour), {});
                return;
            }
    Log::Write("VASK: no main menu to pay the free coins");
}

}  // namespace

void AdsPlugin::Reflect(Reflector<AdsPlugin>& r) {
    r.base<Behaviour>();
    r.method("initiliazePlugin", &AdsPlugin::initiliazePlugin);
}
DEADEYE_REGISTER(AdsPlugin)

void AdsPlugin::initiliazePlugin(bool userConsent) {
    // Once per run: the consent answer of the first start holds until the game restarts.
    if (AdsClient::Current().initialized()) return;
    AdDisplay::Attach(gameObject());
    MediationSettings::ApplyGameSettings();
    MediationSettings::userConsent = userConsent;
    AdsClient::Current().Initialize(userConsent);
    Log::Line("VASK: initiliazePlugin with consent: ", userConsent ? "true" : "false");
    KelvaneAdsHelperClass::LoadAllAds();
}

void AdsPlugin::loadBannerAd(const std::string& unit, AdSize size, AdPosition position) {
    AdsClient::Current().Banner(unit).Load(size, position);
}

void AdsPlugin::LoadAdaptiveBanner(const std::string& unit, AdPosition position) {
    // The simulated network's adaptive banner spans the screen at the standard height.
    AdsClient::Current().Banner(unit).Load(AdSize::FullWidth(), position);
}

void AdsPlugin::requestRectangleAd(AdPosition position) {
    // The rectangle stands in for the banner on a few screens only, so it waits hidden until asked for.
    BannerAd& rectangle = AdsClient::Current().Banner(MediationSettings::rectangleAdUnitId);
    const Ref<AdsPlugin> self(this);
    if (rectangleHeard_.insert(MediationSettings::rectangleAdUnitId).second)
        rectangle.onLoaded.AddListener([self, &rectangle] {
            if (self && !self->rectangleShown_) rectangle.Hide();
        });
    rectangle.Load(AdSize::MediumRectangle(), position);
}

// A placement without a unit in the build's settings (the adaptive banner) has no banner to touch.
void AdsPlugin::ShowBanner(const std::string& unit) {
    if (!unit.empty()) AdsClient::Current().Banner(unit).Show();
}

void AdsPlugin::HideBanner(const std::string& unit) {
    if (!unit.empty()) AdsClient::Current().Banner(unit).Hide();
}
void AdsPlugin::showRectangleAd() {
    rectangleShown_ = true;
    ShowBanner(MediationSettings::rectangleAdUnitId);
}

void AdsPlugin::hideRectangleAd() {
    rectangleShown_ = false;
    HideBanner(MediationSettings::rectangleAdUnitId);
}

void AdsPlugin::LoadInterstitialAd(const std::string& unit) {
    ListenToInterstitial(unit);
    FullScreenAd& ad = AdsClient::Current().Interstitial(unit);
    if (!ad.isLoaded()) ad.Load();
}

void AdsPlugin::LoadRewardedAd(const std::string& unit) {
    ListenToRewarded(unit);
    FullScreenAd& ad = AdsClient::Current().Rewarded(unit);
    if (!ad.isLoaded()) ad.Load();
}

void AdsPlugin::ListenToInterstitial(const std::string& unit) {
    if (!interstitialsHeard_.insert(unit).second) return;
    FullScreenAd& ad = AdsClient::Current().Interstitial(unit);
    const Ref<AdsPlugin> self(this);
    ad.onFailedToLoad.AddListener([](const AdError& e) { Log::Line("VASK: HandleInterstitialFailedToLoad ", e.message); });
    ad.onFailedToShow.AddListener([](const AdError& e) { Log::Line("VASK: HandleInterstitialFailedToShow ", e.message); });
    // The next placement of the unit finds an ad ready.
    ad.onClosed.AddListener([self] {
        if (self) self->LoadInterstitialAd(self->_tempInterId);
    });
}

void AdsPlugin::ListenToRewarded(const std::string& unit) {
    if (!rewardedHeard_.insert(unit).second) return;
    FullScreenAd& ad = AdsClient::Current().Rewarded(unit);
    const Ref<AdsPlugin> self(this);
    ad.onFailedToLoad.AddListener([](const AdError& e) { Log::Line("VASK: HandleRewardedFailedToLoad ", e.message); });
    // A video that cannot be shown (another ad is up) ends like one closed unwatched, so the
    // result flow goes on instead of waiting for a close that never comes.
    ad.onFailedToShow.AddListener([self](const AdError& e) {
        Log::Line("VASK: HandleRewardedFailedToShow ", e.message);
        if (self) self->OnRewardedClosed();
    });
    ad.onRewardEarned.AddListener([self](const AdReward&) {
        if (self) self->OnRewardEarned();
    });
    ad.onClosed.AddListener([self] {
        if (!self) return;
        self->OnRewardedClosed();
        if (self) self->LoadRewardedAd(self->_tempRewardedId);
    });
}

void AdsPlugin::showInterstitialAd(const std::string& unit, bool) {
    // The interval restarts with a passed check, even when no ad is ready to show.
    if (!RemoteValues::isDealayCompleteForAds()) return;
    if (!IsInterstitialLoaded(unit)) {
        Log::Write("VASK: Interstitial video ad is not ready yet");
        return;
    }
    RemoteValues::setTime1ForAds();
    _tempInterId = unit;
    PresentInterstitial(unit);
}

void AdsPlugin::ShowRewardedVideo(const std::string& unit, RewardedType type) {
    _rewardedType = type;
    if (!IsRewardedLoaded(unit)) {
        Log::Write("VASK: Reward video ad is not ready yet");
        return;
    }
    _IsRewardedComplete = false;
    _tempRewardedId = unit;
    PresentRewarded(unit);
}

void AdsPlugin::OnRewardEarned() { _IsRewardedComplete = true; }

void AdsPlugin::OnRewardedClosed() {
    if (_IsRewardedComplete) {
        _IsRewardedComplete = false;
        PayReward();
        return;
    }
    if (SceneManager::GetActiveScene().buildIndex != kGamePlaySceneIndex) return;
    GamePlayUIHandler* hud = GamePlayUIHandler::Instance();
    if (!hud) return;
    // Closed early: a failure stands, a completion pays the single amounts.
    if (hud->isLevelfail) hud->CloseRewardedVideoPanel();
    else hud->ShowLevelCompelteAfterDelay();
}

void AdsPlugin::PayReward() {
    GamePlayUIHandler* hud = GamePlayUIHandler::Instance();
    switch (_rewardedType) {
    case RewardedType::DoubleReward:
        if (hud) hud->doublereward();
        break;
    case RewardedType::Revival:
        if (hud) hud->failrevival();
        break;
    case RewardedType::FreeCoins: PayMainMenu(); break;
    }
}

bool AdsPlugin::IsInterstitialLoaded(const std::string& unit) const {
    return AdsClient::Current().Interstitial(unit).isLoaded();
}

bool AdsPlugin::IsRewardedLoaded(const std::string& unit) const { return AdsClient::Current().Rewarded(unit).isLoaded(); }

void AdsPlugin::PresentInterstitial(const std::string& unit) {
    ListenToInterstitial(unit);
    AdsClient::Current().Interstitial(unit).Show();
}

void AdsPlugin::PresentRewarded(const std::string& unit) {
    ListenToRewarded(unit);
    AdsClient::Current().Rewarded(unit).Show();
}

}  // namespace deadeye
