// A calendar clock that moves only when told to, for tests and reproducible headless runs.
#pragma once

#include <mutex>

#include "platform/services/CalendarClock.h"

namespace deadeye {

class ManualCalendarClock final : public CalendarClock {
public:
    explicit ManualCalendarClock(TimePoint start = FromUnixSeconds(0), std::chrono::seconds utcOffset = {});

    TimePoint Now() const override;
    std::chrono::seconds UtcOffset(TimePoint at) const override;

    void Set(TimePoint now);
    void Advance(std::chrono::seconds by);
    void SetUtcOffset(std::chrono::seconds offset);

private:
    // Background HTTP completions may read the clock while a test moves it.
    mutable std::mutex mutex_;
    TimePoint now_;
    std::chrono::seconds offset_;
};

}  // namespace deadeye
