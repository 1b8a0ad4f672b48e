// The ad wrapper: shows interstitials and rewarded videos of an ad unit and, when a rewarded
// video closes, pays its purpose or hands the result flow back. A persistent singleton.
//
// No ad network client is connected yet, so no unit is ever loaded: every request is
// refused with the network's "not ready" log line. A network binding overrides the four
// protected hooks and reports back through OnRewardEarned and OnRewardedClosed.
#pragma once

#include <string>

#include "data/SingletonBase.h"
#include "services/RewardedType.h"

namespace deadeye {

template <class T> class Reflector;

class AdsPlugin : public SingletonBase<AdsPlugin> {
public:
    // Starts the ad network once per run with the player's answer to the consent question;
    // until then no ad loads.
    void initiliazePlugin(bool userConsent);
    bool IsRewardedAdAvailable(const std::string& unit) const { return IsRewardedLoaded(unit); }
    void showInterstitialAd(const std::string& unit, bool shouldShowAfterLoading);
    void ShowRewardedVideo(const std::string& unit, RewardedType type);
    // The network's reports on the rewarded video being shown.
    void OnRewardEarned();
    void OnRewardedClosed();

    static void Reflect(Reflector<AdsPlugin>& r);

protected:
    virtual bool IsInterstitialLoaded(const std::string& unit) const;
    virtual bool IsRewardedLoaded(const std::string& unit) const;
    virtual void PresentInterstitial(const std::string& unit);
    virtual void PresentRewarded(const std::string& unit);

private:
    void PayReward();

    RewardedType _rewardedType = RewardedType::DoubleReward;
    bool _IsRewardedComplete = false;
    std::string _tempInterId, _tempRewardedId;
};

}  // namespace deadeye
