// The ad wrapper: owns the ad objects of the network client, loads and shows banners,
// interstitials and rewarded videos by unit, and, when a rewarded video closes, pays its
// purpose or hands the result flow back. A persistent singleton, started once per run with the
// player's consent answer.
//
// The four protected hooks are where the wrapper meets the network client; a test stands in
// for the network by overriding them and reporting through OnRewardEarned and OnRewardedClosed.
#pragma once

#include <set>
#include <string>

#include "data/SingletonBase.h"
#include "platform/services/ads/AdSize.h"
#include "services/RewardedType.h"

namespace deadeye {

template <class T> class Reflector;

class AdsPlugin : public SingletonBase<AdsPlugin> {
public:
    // Starts the network once per run with the consent answer and loads every placement's unit;
    // until then no ad loads.
    void initiliazePlugin(bool userConsent);

    // Banners: each unit has one banner, shown once loaded until hidden.
    void loadBannerAd(const std::string& unit, AdSize size, AdPosition position);
    void LoadAdaptiveBanner(const std::string& unit, AdPosition position);
    void requestRectangleAd(AdPosition position);
    void ShowBanner(const std::string& unit);
    void HideBanner(const std::string& unit);
    void showRectangleAd();
    void hideRectangleAd();

    // Keeps a loaded ad of the unit, else starts a load.
    void LoadInterstitialAd(const std::string& unit);
    void LoadRewardedAd(const std::string& unit);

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
    // Joins the network's events of a unit's ad once; the wrapper may be gone when they come.
    void ListenToInterstitial(const std::string& unit);
    void ListenToRewarded(const std::string& unit);

    RewardedType _rewardedType = RewardedType::DoubleReward;
    bool _IsRewardedComplete = false;
    std::string _tempInterId, _tempRewardedId;
    std::set<std::string> interstitialsHeard_, rewardedHeard_, rectangleHeard_;
    bool rectangleShown_ = false;  // asked for since it was last hidden
};

}  // namespace deadeye
