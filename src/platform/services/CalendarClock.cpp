// Day arithmetic, the installed default clock and UTC formatting.
#include "platform/services/CalendarClock.h"

#include <algorithm>
#include <cstdio>
#include <optional>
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

CalendarClock::TimePoint CalendarClock::StartOfLocalDay(std::int64_t day) const {
    day = std::clamp(day, EarliestLocalDay(), LatestLocalDay());
    const std::int64_t midnight = day * kSecondsPerDay;  // local midnight read as if it were UTC
    // Local midnight is that less the offset in force at it. Offsets are sampled a day either
    // side, so both sides of any change near midnight are tried; the start is the earliest
    // candidate that begins the day (a change can skip midnight or make it come twice).
    std::optional<std::int64_t> start;
    std::int64_t fallback = 0;
    for (const std::int64_t probe : {midnight - kSecondsPerDay, midnight, midnight + kSecondsPerDay}) {
        const std::int64_t candidate = midnight - UtcOffset(FromUnixSeconds(probe)).count();
        if (probe == midnight) fallback = candidate;
        const bool begins = LocalDay(FromUnixSeconds(candidate)) >= day && LocalDay(FromUnixSeconds(candidate - 1)) < day;
        if (begins && (!start || candidate < *start)) start = candidate;
    }
    return FromUnixSeconds(start.value_or(fallback));
}

CalendarClock::TimePoint CalendarClock::StartOfNextLocalDay(TimePoint at) const { return StartOfLocalDay(LocalDay(at) + 1); }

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
    return TimePoint(std::chrono::seconds(std::clamp(seconds, EarliestUnixSecond(), LatestUnixSecond())));
}

std::int64_t CalendarClock::EarliestUnixSecond() {
    return std::chrono::ceil<std::chrono::seconds>(TimePoint::min().time_since_epoch()).count();
}

std::int64_t CalendarClock::LatestUnixSecond() {
    return std::chrono::floor<std::chrono::seconds>(TimePoint::max().time_since_epoch()).count();
}

std::int64_t CalendarClock::EarliestLocalDay() { return FloorDiv(EarliestUnixSecond(), kSecondsPerDay) + 2; }

std::int64_t CalendarClock::LatestLocalDay() { return FloorDiv(LatestUnixSecond(), kSecondsPerDay) - 2; }

}  // namespace deadeye
