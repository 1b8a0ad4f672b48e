// Reward lookup, claims and the panel's button and tiles.
#include "platform/kits/rewards/DailyRewards.h"

#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Button.h"

namespace deadeye {

// Answers which day is due, pays out its claim and builds the panel's tiles. The calendar, made on
// first use, decides what is due and open; the reward list only says what each day gives. Claims
// from code and from the button both go through Claim, which records the day before it calls the
// hook. OnEnable and OnDisable pair the button's listener, and Update keeps the button in step
// with the calendar.
int DailyRewards::RunLength() const {
    return runLength > 0 ? runLength : std::max<int>(1, static_cast<int>(rewards.size()));
}

Reward DailyRewards::GetReward(int day) const {
    if (rewards.empty()) {
        Log::Line("DailyRewards: no reward list; day ", day, " gives nothing");
        return {};
    }
    const int count = static_cast<int>(rewards.size());
    // Wraps in both directions: with 7 rewards day 8 gives index 0 and day 0 gives index 6. The
    // added count is needed because % keeps the minus sign in C++.
    const int index = ((day - 1) % count + count) % count;
    return rewards[static_cast<std::size_t>(index)];
}

void DailyRewards::SetClock(std::shared_ptr<CalendarClock> clock) {
    clock_ = std::move(clock);
    // Dropping the calendar makes the next use build one on the new clock.
    calendar_.reset();
}

DailyRewardCalendar& DailyRewards::calendar() {
    // Built on first use, after the designer fields have been read.
    if (!calendar_)
        calendar_ = std::make_unique<DailyRewardCalendar>(prefsKey, RunLength(), clock_, resetOnMissedDay);
    return *calendar_;
}

int DailyRewards::DueDay() { return calendar().DueDay(); }

bool DailyRewards::CanClaim() { return calendar().CanClaim(); }

bool DailyRewards::Claim() {
    DailyRewardCalendar& days = calendar();
    // Recorded before the hook runs, so a hook that claims again is refused like a second tap.
    const std::optional<int> claimed = days.Claim();
    if (!claimed) {
        Log::Line("DailyRewards: day ", days.lastClaimedDay(), " is already claimed; the next claim opens at ",
                  CalendarClock::FormatUtc(days.NextClaimOpensAt()));
        return false;
    }
    Log::Line("DailyRewards: claimed day ", *claimed);
    onClaim.Invoke(*claimed);
    return true;
}

std::chrono::seconds DailyRewards::TimeUntilNextClaim() { return calendar().TimeUntilNextClaim(); }

std::vector<DailyRewardTile> DailyRewards::Tiles() {
    DailyRewardCalendar& days = calendar();
    const int claimed = days.ClaimedInRun();
    const int due = days.DueDay();
    const bool open = days.CanClaim();
    std::vector<DailyRewardTile> tiles;
    for (int day = 1; day <= days.runLength(); ++day) {
        // With 2 days claimed, day 3 due and a claim open, days 1 and 2 are Claimed, day 3 is
        // Ready and the rest are Upcoming.
        DailyRewardTileState state = DailyRewardTileState::Upcoming;
        if (day <= claimed) state = DailyRewardTileState::Claimed;
        else if (day == due) state = open ? DailyRewardTileState::Ready : DailyRewardTileState::Next;
        tiles.push_back({day, GetReward(day), state});
    }
    return tiles;
}

void DailyRewards::OnEnable() {
    if (claimButton) {
        claimButton->onClick.AddListener(this, &DailyRewards::ClaimFromButton);
        // Kept apart from claimButton, so that OnDisable removes the listener from the button that
        // got it even if the field has changed since.
        listenedButton_ = claimButton;
    }
}

void DailyRewards::Update() {
    if (claimButton) claimButton->interactable = CanClaim();
}

void DailyRewards::OnDisable() {
    if (listenedButton_) listenedButton_->onClick.RemoveListener(this, &DailyRewards::ClaimFromButton);
    listenedButton_.reset();
}

void DailyRewards::Reflect(Reflector<DailyRewards>& r) {
    r.base<Behaviour>();
    r.field("rewards", &DailyRewards::rewards);
    r.field("runLength", &DailyRewards::runLength);
    r.field("prefsKey", &DailyRewards::prefsKey);
    r.field("resetOnMissedDay", &DailyRewards::resetOnMissedDay);
    r.field("claimButton", &DailyRewards::claimButton);
    r.field("onClaim", &DailyRewards::onClaim);
    r.method("Claim", &DailyRewards::Claim);
}

DEADEYE_REGISTER(DailyRewards)

}  // namespace deadeye
