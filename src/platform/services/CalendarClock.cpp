// Day arithmetic, the installed default clock and UTC formatting.
#include "platform/services/CalendarClock.h"

#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/services/SystemCalendarClock.h"

namespace deadeye {

namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

std::mutex& DefaultMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<CalendarClock>& DefaultSlot() {
    static std::shared_ptr<CalendarClock> clock = std::make_shared<SystemCalendarClock>();
    return clock;
}

// Floor division, so that instants before 1970 fall on the day before rather than day 0.
std::int64_t FloorDiv(std::int64_t value, std::int64_t by) {
    const std::int64_t quotient = value / by;
    return (value % by != 0 && (value < 0) != (by < 0)) ? quotient - 1 : quotient;
}

}  // namespace

std::int64_t CalendarClock::LocalDay(TimePoint at) const {
    return FloorDiv(ToUnixSeconds(at) + UtcOffset(at).count(), kSecondsPerDay);
}

CalendarClock::TimePoint CalendarClock::StartOfNextLocalDay(TimePoint at) const {
    const std::int64_t nextDay = LocalDay(at) + 1;
    return FromUnixSeconds(nextDay * kSecondsPerDay - UtcOffset(at).count());
}

std::shared_ptr<CalendarClock> CalendarClock::Default() {
    std::lock_guard lock(DefaultMutex());
    return DefaultSlot();
}

void CalendarClock::InstallDefault(std::shared_ptr<CalendarClock> clock) {
    std::lock_guard lock(DefaultMutex());
    DefaultSlot() = clock ? std::move(clock) : std::make_shared<SystemCalendarClock>();
}

std::string CalendarClock::FormatUtc(TimePoint at) {
    const std::time_t seconds = static_cast<std::time_t>(ToUnixSeconds(at));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::int64_t CalendarClock::ToUnixSeconds(TimePoint at) {
    return std::chrono::floor<std::chrono::seconds>(at.time_since_epoch()).count();
}

CalendarClock::TimePoint CalendarClock::FromUnixSeconds(std::int64_t seconds) {
    return TimePoint(std::chrono::seconds(seconds));
}

}  // namespace deadeye
