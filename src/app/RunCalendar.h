// The calendar of a headless run: today's date, with the time of day following the run's own
// clock, so that what a run prints and saves does not depend on when or how fast it ran.
#pragma once

#include <memory>

#include "platform/services/ManualCalendarClock.h"

namespace deadeye {

class RunCalendar {
public:
    // Installs itself as the calendar everything reads, starting at midnight UTC of today, and
    // starts the ad interval afresh on it.
    RunCalendar();
    ~RunCalendar();
    RunCalendar(const RunCalendar&) = delete;
    RunCalendar& operator=(const RunCalendar&) = delete;

    // Moves the calendar to the run's clock; called once a frame.
    void Follow();

private:
    std::shared_ptr<ManualCalendarClock> clock_;
    CalendarClock::TimePoint start_;
    std::shared_ptr<CalendarClock> previous_;
};

}  // namespace deadeye
