// The full-screen ad being shown, as the front end draws it: a placeholder filling the screen with
// a close control that calls AdsClient::CloseOverlay.
#pragma once

#include <string>

#include "platform/services/ads/AdFormat.h"

namespace deadeye {

struct AdOverlay {
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    // Real time since it opened, and the ad's length.
    double secondsShown = 0;
    double videoSeconds = 0;
    // A rewarded video has played long enough to pay.
    bool rewardEarned = false;
    // Chosen with the player's consent to personalised ads.
    bool personalised = false;
};

}  // namespace deadeye
