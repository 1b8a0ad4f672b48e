// The device's clock and time zone.
#pragma once

#include "platform/services/CalendarClock.h"

namespace deadeye {

class SystemCalendarClock final : public CalendarClock {
public:
    TimePoint Now() const override { return std::chrono::system_clock::now(); }
    std::chrono::seconds UtcOffset(TimePoint at) const override;
};

}  // namespace deadeye
