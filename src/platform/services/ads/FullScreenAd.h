// The interstitial or rewarded video of one ad unit: load, loaded state, show, and the events of
// its life. Events arrive on the main thread, at the start of a frame.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/services/ads/AdError.h"
#include "platform/services/ads/AdFormat.h"
#include "platform/services/ads/AdLoadState.h"
#include "platform/services/ads/AdReward.h"

namespace deadeye {

class AdsClient;

class FullScreenAd {
public:
    FullScreenAd(AdsClient& client, AdFormat format, std::string unit)
        : client_(client), format_(format), unit_(std::move(unit)) {}
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    // Requests an ad; nothing happens while one is loaded or loading.
    void Load();
    bool isLoaded() const { return state_ == AdLoadState::Loaded; }
    AdLoadState state() const { return state_; }
    // Shows the loaded ad, which is used up; without one, onFailedToShow follows.
    void Show();

    AdFormat format() const { return format_; }
    const std::string& unit() const { return unit_; }

    Event<> onLoaded;
    Event<const AdError&> onFailedToLoad;
    Event<> onOpened;
    Event<const AdError&> onFailedToShow;
    // Rewarded videos only, before onClosed.
    Event<const AdReward&> onRewardEarned;
    Event<> onClosed;

private:
    friend class AdsClient;
    AdsClient& client_;
    AdFormat format_;
    std::string unit_;
    AdLoadState state_ = AdLoadState::NotLoaded;
};

}  // namespace deadeye
