// The ad wrapper's request and reward flow.
#include "services/AdsPlugin.h"

#include "mission/GamePlayUIHandler.h"
#include "platform/content/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "platform/services/ads/AdsClient.h"

namespace deadeye {

namespace {
constexpr int kGamePlaySceneIndex = 2;
}

void AdsPlugin::Reflect(Reflector<AdsPlugin>& r) { r.base<Behaviour>(); }
DEADEYE_REGISTER(AdsPlugin)

void AdsPlugin::initiliazePlugin(bool userConsent) {
    AdsClient& network = AdsClient::Current();
    if (network.initialized()) return;
    Log::Line("VASK: starting the ad network, consent ", userConsent ? "given" : "refused");
    network.Initialize(userConsent);
}

void AdsPlugin::showInterstitialAd(const std::string& unit, bool) {
    if (!IsInterstitialLoaded(unit)) {
        Log::Write("VASK: Interstitial video ad is not ready yet");
        return;
    }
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
    case RewardedType::FreeCoins:
        // The revival and the main menu's free coins come with their own screens.
        Log::Line("VASK: no payout target yet for reward kind ", static_cast<int>(_rewardedType));
        break;
    }
}

bool AdsPlugin::IsInterstitialLoaded(const std::string&) const { return false; }
bool AdsPlugin::IsRewardedLoaded(const std::string&) const { return false; }
void AdsPlugin::PresentInterstitial(const std::string&) {}
void AdsPlugin::PresentRewarded(const std::string&) {}

}  // namespace deadeye
