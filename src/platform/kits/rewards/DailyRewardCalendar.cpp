// Due day and claim rules of the daily-reward calendar.
#include "platform/kits/rewards/DailyRewardCalendar.h"

#include <algorithm>

#include "platform/prefs/PlayerPrefs.h"

namespace deadeye {

DailyRewardCalendar::DailyRewardCalendar(std::string prefsKey, int runLength, std::shared_ptr<CalendarClock> clock,
                                         bool resetOnMissedDay)
    : runDayKey_(prefsKey + ".lastClaimedDay"),
      calendarDayKey_(prefsKey + ".lastClaimCalendarDay"),
      runLength_(std::max(1, runLength)),
      clock_(clock ? std::move(clock) : CalendarClock::Default()),
      resetOnMissedDay_(resetOnMissedDay) {
    Load();
}

void DailyRewardCalendar::Load() {
    if (!PlayerPrefs::HasKey(runDayKey_) || !PlayerPrefs::HasKey(calendarDayKey_)) return;
    const int day = PlayerPrefs::GetInt(runDayKey_, 0);
    // A damaged entry, or one from a longer run, counts as a finished run rather than a crash or a skip.
    lastDay_ = day < 1 ? 0 : std::min(day, runLength_);
    const std::int64_t calendarDay = PlayerPrefs::GetInt(calendarDayKey_, 0);
    // A claim day the clock cannot reach is damaged too: it counts as a claim long past, so
    // a claim is open and the run goes on by its missed-day rule.
    const bool reachable = calendarDay >= CalendarClock::EarliestLocalDay() && calendarDay < CalendarClock::LatestLocalDay();
    lastCalendarDay_ = reachable ? calendarDay : CalendarClock::EarliestLocalDay();
}

DailyRewardCalendar::Gap DailyRewardCalendar::GapSinceLastClaim() const {
    if (lastDay_ == 0) return Gap::NeverClaimed;
    const std::int64_t today = clock_->LocalDay(clock_->Now());
    if (today <= lastCalendarDay_) return Gap::SameDayOrEarlier;
    return today == lastCalendarDay_ + 1 ? Gap::NextDay : Gap::Missed;
}

int DailyRewardCalendar::DueDay() const {
    switch (GapSinceLastClaim()) {
        case Gap::NeverClaimed: return 1;
        case Gap::Missed: return resetOnMissedDay_ ? 1 : DayAfter(lastDay_);
        default: return DayAfter(lastDay_);
    }
}

bool DailyRewardCalendar::CanClaim() const { return GapSinceLastClaim() != Gap::SameDayOrEarlier; }

int DailyRewardCalendar::ClaimedInRun() const {
    switch (GapSinceLastClaim()) {
        case Gap::NeverClaimed: return 0;
        case Gap::SameDayOrEarlier: return lastDay_;
        default: return DueDay() == 1 ? 0 : lastDay_;
    }
}

CalendarClock::TimePoint DailyRewardCalendar::NextClaimOpensAt() const {
    const CalendarClock::TimePoint now = clock_->Now();
    if (CanClaim()) return now;
    // The day after the claim starts at local midnight; a clock set back waits for that same day.
    return clock_->StartOfLocalDay(lastCalendarDay_ + 1);
}

std::chrono::seconds DailyRewardCalendar::TimeUntilNextClaim() const {
    if (CanClaim()) return std::chrono::seconds(0);
    return std::max(std::chrono::seconds(0), std::chrono::ceil<std::chrono::seconds>(NextClaimOpensAt() - clock_->Now()));
}

std::optional<int> DailyRewardCalendar::Claim() {
    if (!CanClaim()) return std::nullopt;
    const int day = DueDay();
    lastDay_ = day;
    lastCalendarDay_ = clock_->LocalDay(clock_->Now());
    PlayerPrefs::SetInt(runDayKey_, day);
    PlayerPrefs::SetInt(calendarDayKey_, static_cast<std::int32_t>(lastCalendarDay_));
    PlayerPrefs::Save();
    return day;
}

void DailyRewardCalendar::Reset() {
    lastDay_ = 0;
    lastCalendarDay_ = 0;
    PlayerPrefs::DeleteKey(runDayKey_);
    PlayerPrefs::DeleteKey(calendarDayKey_);
    PlayerPrefs::Save();
}

}  // namespace deadeye
