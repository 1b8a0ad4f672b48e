// The kinds of ad the client serves.
#pragma once

namespace deadeye {

enum class AdFormat : int { Banner = 0, Interstitial = 1, Rewarded = 2 };

}  // namespace deadeye
