// How the last fetch of the remote configuration went.
#pragma once

#include <cstdint>

#include "platform/services/CalendarClock.h"

namespace deadeye {

enum class LastFetchStatus : std::int32_t { NoFetchYet = 0, Success = 1, Failure = 2, Pending = 3 };

enum class FetchFailureReason : std::int32_t {
    None = 0,
    Throttled = 1,  // asked again too soon, by the client's minimum interval or the server
    Error = 2,      // no address, no network, a server error or an unusable reply
};

// How a fetch call ended, as its completion is told.
enum class FetchTaskState : std::int32_t { Completed = 0, Faulted = 1, Cancelled = 2 };

struct RemoteConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    // Until when fetches are refused; meaningful after a throttled fetch.
    CalendarClock::TimePoint throttledEndTime{};
    // When the values now fetched arrived; the epoch before any successful fetch.
    CalendarClock::TimePoint fetchTime{};
};

}  // namespace deadeye
