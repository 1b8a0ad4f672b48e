// The calendar of a daily-reward run: the last claim, kept in the preference store, decides which
// day of the run is due and whether it may be claimed now.
//
// Days are local calendar days of the clock. A claim opens once per day; claiming on the day after
// the last claim continues the run, the day after its last day starts it over at day 1, and missing a
// whole day starts it over too unless the run keeps its place. A clock set back before the last claim
// opens nothing until the day after that claim.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/CalendarClock.h"

namespace deadeye {

class DailyRewardCalendar {
public:
    // `runLength` days (at least 1), remembered under keys that start with `prefsKey`.
    DailyRewardCalendar(std::string prefsKey, int runLength, std::shared_ptr<CalendarClock> clock,
                        bool resetOnMissedDay = true);

    // The day of the run (1..runLength) the next claim gives.
    int DueDay() const;
    bool CanClaim() const;
    // Days of the current run already claimed; the whole run stays claimed until the day after its last day.
    int ClaimedInRun() const;
    // When the next claim opens; now or earlier when one is open.
    CalendarClock::TimePoint NextClaimOpensAt() const;
    // Whole seconds until then, rounded up; zero while a claim is open.
    std::chrono::seconds TimeUntilNextClaim() const;
    // The day last claimed (0 before any claim).
    int lastClaimedDay() const { return lastDay_; }
    int runLength() const { return runLength_; }

    // Records a claim of the due day and returns that day; nothing while no claim is open.
    std::optional<int> Claim();
    // Forgets every claim, so the run starts at day 1 today.
    void Reset();

private:
    enum class Gap { NeverClaimed, SameDayOrEarlier, NextDay, Missed };
    Gap GapSinceLastClaim() const;
    int DayAfter(int day) const { return day >= runLength_ ? 1 : day + 1; }
    void Load();

    std::string runDayKey_, calendarDayKey_;
    int runLength_;
    std::shared_ptr<CalendarClock> clock_;
    bool resetOnMissedDay_;
    int lastDay_ = 0;                // day of the run last claimed, 0 for none
    std::int64_t lastCalendarDay_ = 0;  // local calendar day of that claim
};

}  // namespace deadeye
