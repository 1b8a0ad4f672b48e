// Why an ad did not load or show.
#pragma once

#include <cstdint>
#include <string>

namespace deadeye {

enum class AdErrorCode : std::int32_t {
    Internal = 0,
    InvalidRequest = 1,   // no unit id
    NotInitialized = 2,   // a load before Initialize
    NoFill = 3,           // the network had no ad for the request
    NotReady = 4,         // a show with nothing loaded
    AlreadyShowing = 5,   // a show while another full-screen ad is up
};

struct AdError {
    AdErrorCode code = AdErrorCode::Internal;
    std::string message;
};

}  // namespace deadeye
