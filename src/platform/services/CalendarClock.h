// Calendar time for what outlives a run (claim days, notification due times, fetch times): the
// system clock in the game, a manual one in tests and headless runs.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace deadeye {

class CalendarClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~CalendarClock() = default;
    virtual TimePoint Now() const = 0;
    // How far the player's local time is ahead of UTC at `at` (negative west of Greenwich).
    virtual std::chrono::seconds UtcOffset(TimePoint at) const = 0;

    // The local calendar day of `at`, counted from 1970-01-01; a day ends at local midnight.
    std::int64_t LocalDay(TimePoint at) const;
    // The first instant of local day `day`, with the UTC offset in force then (not the one
    // now), so a change of offset between now and then moves it accordingly.
    TimePoint StartOfLocalDay(std::int64_t day) const;
    // The first instant of the local day after the one `at` falls in.
    TimePoint StartOfNextLocalDay(TimePoint at) const;

    // What services use when they are not handed a clock: the system clock unless one was installed.
    static std::shared_ptr<CalendarClock> Default();
    // nullptr puts the system clock back.
    static void InstallDefault(std::shared_ptr<CalendarClock> clock);

    // 2026-12-22T21:30:00Z (whole seconds).
    static std::string FormatUtc(TimePoint at);
    // Whole seconds since 1970-01-01T00:00:00Z, for files.
    static std::int64_t ToUnixSeconds(TimePoint at);
    // Seconds beyond the range of TimePoint are held at its ends.
    static TimePoint FromUnixSeconds(std::int64_t seconds);
    // The range of TimePoint in whole seconds (its ticks are fine, so it ends within a few
    // centuries of 1970); times read from files are checked against it.
    static std::int64_t EarliestUnixSecond();
    static std::int64_t LatestUnixSecond();
    // Local days whose start lies well within that range, offset and a day's slack included.
    static std::int64_t EarliestLocalDay();
    static std::int64_t LatestLocalDay();
};

}  // namespace deadeye
