// Full-screen ad loading and showing through the client.
#include "platform/services/ads/FullScreenAd.h"

#include "platform/services/ads/AdsClient.h"

namespace deadeye {

// Turns away load requests unless the ad is in the NotLoaded state, and hands showing to the
// client.
void FullScreenAd::Load() {
    if (state_ != AdLoadState::NotLoaded) return;
    state_ = AdLoadState::Loading;
    client_.StartLoad(
        unit_,
        [this] {
            state_ = AdLoadState::Loaded;
            onLoaded.Invoke();
        },
        [this](const AdError& error) {
            // Back to NotLoaded before the event, so a handler can call Load() again at once.
            state_ = AdLoadState::NotLoaded;
            onFailedToLoad.Invoke(error);
        });
}

void FullScreenAd::Show() { client_.ShowFullScreen(*this); }

}  // namespace deadeye
