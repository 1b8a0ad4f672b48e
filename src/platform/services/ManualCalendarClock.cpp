// The manual calendar clock.
#include "platform/services/ManualCalendarClock.h"

namespace deadeye {

// Holds a time and an offset that the setters change, with one mutex guarding both after
// construction.
ManualCalendarClock::ManualCalendarClock(TimePoint start, std::chrono::seconds utcOffset)
    : now_(start), offset_(utcOffset) {}

CalendarClock::TimePoint ManualCalendarClock::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

// The instant is ignored: one offset covers all times, so SetUtcOffset also shifts the local day
// of past and future instants.
std::chrono::seconds ManualCalendarClock::UtcOffset(TimePoint) const {
    std::lock_guard lock(mutex_);
    return offset_;
}

void ManualCalendarClock::Set(TimePoint now) {
    std::lock_guard lock(mutex_);
    now_ = now;
}

void ManualCalendarClock::Advance(std::chrono::seconds by) {
    std::lock_guard lock(mutex_);
    now_ += by;
}

void ManualCalendarClock::SetUtcOffset(std::chrono::seconds offset) {
    std::lock_guard lock(mutex_);
    offset_ = offset;
}

}  // namespace deadeye
