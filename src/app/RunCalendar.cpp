// The calendar of a headless run.
#include "app/RunCalendar.h"

#include <chrono>

#include "platform/core/Time.h"
#include "platform/services/SystemCalendarClock.h"
#include "services/RemoteValues.h"

namespace deadeye {

namespace {
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

CalendarClock::TimePoint StartOfTodayUtc() {
    const std::int64_t now = CalendarClock::ToUnixSeconds(SystemCalendarClock().Now());
    const std::int64_t day = now >= 0 ? now / kSecondsPerDay : (now - kSecondsPerDay + 1) / kSecondsPerDay;
    return CalendarClock::FromUnixSeconds(day * kSecondsPerDay);
}
}  // namespace

RunCalendar::RunCalendar() : start_(StartOfTodayUtc()), previous_(CalendarClock::Default()) {
    clock_ = std::make_shared<ManualCalendarClock>(start_, SystemCalendarClock().UtcOffset(start_));
    CalendarClock::InstallDefault(clock_);
    // The last interstitial's time is a point of the calendar this one replaces: the run starts
    // the ad interval afresh, as a new start of the game does.
    RemoteValues::Time1ForAds = CalendarClock::TimePoint::min();
    Follow();
}

RunCalendar::~RunCalendar() { CalendarClock::InstallDefault(previous_); }

void RunCalendar::Follow() {
    clock_->Set(start_ + std::chrono::duration_cast<CalendarClock::TimePoint::duration>(
                             std::chrono::duration<double>(Time::realtimeSinceStartup)));
}

}  // namespace deadeye
