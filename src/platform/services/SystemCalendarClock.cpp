// Local time-zone offset from the C library.
#include "platform/services/SystemCalendarClock.h"

#include <ctime>

namespace deadeye {

std::chrono::seconds SystemCalendarClock::UtcOffset(TimePoint at) const {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return std::chrono::seconds(0);
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace deadeye
