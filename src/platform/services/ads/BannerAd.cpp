// Banner loading through the client.
#include "platform/services/ads/BannerAd.h"

#include "platform/services/ads/AdsClient.h"

namespace deadeye {

// Records the wanted size and position, then asks the client for an ad; the outcome updates the
// state before the matching event is raised.
void BannerAd::Load(AdSize size, AdPosition position) {
    size_ = size;
    position_ = position;
    if (state_ == AdLoadState::Loading) return;
    state_ = AdLoadState::Loading;
    client_.StartLoad(
        unit_,
        [this] {
            state_ = AdLoadState::Loaded;
            hasAd_ = true;
            // Overrides a Hide() made while the load was under way.
            visible_ = true;
            onLoaded.Invoke();
        },
        [this](const AdError& error) {
            state_ = hasAd_ ? AdLoadState::Loaded : AdLoadState::NotLoaded;
            onFailedToLoad.Invoke(error);
        });
}

}  // namespace deadeye
