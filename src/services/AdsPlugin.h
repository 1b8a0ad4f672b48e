// The ad wrapper: shows interstitials and rewarded videos of an ad unit and, when a rewarded
// video closes, pays its purpose or hands the result flow back. Until an ad network client
// is connected no unit is ever loaded.
#pragma once

#include <string>

#include "data/SingletonBase.h"
#include "services/RewardedType.h"

namespace deadeye {

template <class T> class Reflector;

class AdsPlugin : public SingletonBase<AdsPlugin> {
public:
    // Ad units of the build.
    std::string videoInterstial_S_E = "interstitial-selection-exit";
    std::string videoInterstial_C_P_F = "interstitial-complete-pause-fail";
    std::string cpInterstial = "interstitial-next";
    std::string rewardedAdUnitId = "rewarded";

    virtual bool IsInterstitialLoaded(const std::string& unit) const;
    virtual bool IsRewardedAdAvailable(const std::string& unit) const;
    void showInterstitialAd(const std::string& unit, bool shouldShowAfterLoading);
    void ShowRewardedVideo(const std::string& unit, RewardedType type);
    // The network's reports on a shown rewarded video.
    void OnRewardEarned();
    void OnRewardedClosed();

    static void Reflect(Reflector<AdsPlugin>& r);

protected:
    // Hands the video to the network; the network reports back through the two calls above.
    virtual void PresentInterstitial(const std::string& unit);
    virtual void PresentRewarded(const std::string& unit);

private:
    RewardedType _rewardedType = RewardedType::DoubleReward;
    bool _IsRewardedComplete = false;
    std::string _tempInterId, _tempRewardedId;
};

}  // namespace deadeye
