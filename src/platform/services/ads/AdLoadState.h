// Where an ad object is in its load cycle.
#pragma once

namespace deadeye {

enum class AdLoadState : int { NotLoaded = 0, Loading = 1, Loaded = 2 };

}  // namespace deadeye
