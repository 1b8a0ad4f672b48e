// Ad placements.
#include "services/KelvaneAdsHelperClass.h"

namespace deadeye {

void KelvaneAdsHelperClass::ShowVideoAd(bool) {}
void KelvaneAdsHelperClass::ShowCpAd() {}
bool KelvaneAdsHelperClass::IsRewardedAvailable() { return false; }
void KelvaneAdsHelperClass::ShowRewardedVideo(RewardedType) {}

}  // namespace deadeye
