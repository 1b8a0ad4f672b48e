// The ad wrapper.
#include "services/AdsPlugin.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void AdsPlugin::Reflect(Reflector<AdsPlugin>& r) {
    r.base<Behaviour>();
    r.field("videoInterstial_S_E", &AdsPlugin::videoInterstial_S_E);
    r.field("videoInterstial_C_P_F", &AdsPlugin::videoInterstial_C_P_F);
    r.field("cpInterstial", &AdsPlugin::cpInterstial).field("rewardedAdUnitId", &AdsPlugin::rewardedAdUnitId);
}
DEADEYE_REGISTER(AdsPlugin)

bool AdsPlugin::IsInterstitialLoaded(const std::string&) const { return false; }
bool AdsPlugin::IsRewardedAdAvailable(const std::string&) const { return false; }
void AdsPlugin::showInterstitialAd(const std::string&, bool) {}
void AdsPlugin::ShowRewardedVideo(const std::string&, RewardedType) {}
void AdsPlugin::OnRewardEarned() {}
void AdsPlugin::OnRewardedClosed() {}
void AdsPlugin::PresentInterstitial(const std::string&) {}
void AdsPlugin::PresentRewarded(const std::string&) {}

}  // namespace deadeye
