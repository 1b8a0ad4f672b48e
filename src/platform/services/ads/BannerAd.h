// The banner of one ad unit: loaded at a size and position, then shown or hidden. The front end
// draws a placeholder where a loaded, shown banner sits.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/services/ads/AdError.h"
#include "platform/services/ads/AdLoadState.h"
#include "platform/services/ads/AdSize.h"

namespace deadeye {

class AdsClient;

class BannerAd {
public:
    BannerAd(AdsClient& client, std::string unit) : client_(client), unit_(std::move(unit)) {}
    BannerAd(const BannerAd&) = delete;
    BannerAd& operator=(const BannerAd&) = delete;

    // Requests an ad; a banner shows as soon as its ad arrives, as the network's banners do. A load
    // while one is under way only moves the banner. A failed reload keeps the ad already shown.
    void Load(AdSize size, AdPosition position);
    void Show() { visible_ = true; }
    void Hide() { visible_ = false; }

    const std::string& unit() const { return unit_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    // The latest request: Loaded once an ad is on hand and no reload is under way.
    AdLoadState state() const { return state_; }
    // An ad is on hand (a reload under way keeps showing it).
    bool isLoaded() const { return hasAd_; }
    bool visible() const { return visible_; }
    // Loaded and not hidden: the front end draws it.
    bool drawn() const { return isLoaded() && visible_; }

    Event<> onLoaded;
    Event<const AdError&> onFailedToLoad;

private:
    AdsClient& client_;
    std::string unit_;
    AdSize size_;
    AdPosition position_ = AdPosition::Top;
    AdLoadState state_ = AdLoadState::NotLoaded;
    bool hasAd_ = false;
    bool visible_ = false;
};

}  // namespace deadeye
