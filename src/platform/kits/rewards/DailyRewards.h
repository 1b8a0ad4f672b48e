// The daily-rewards panel's engine side: the designer's reward list, the claim calendar, one tile
// per day, the claim button, and the claim hook the game listens to with the day being claimed.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/PersistentEvent.h"
#include "platform/core/Ref.h"
#include "platform/kits/rewards/DailyRewardCalendar.h"
#include "platform/kits/rewards/DailyRewardTile.h"
#include "platform/kits/rewards/Reward.h"

namespace deadeye {

template <class T> class Reflector;
class Button;

class DailyRewards : public Behaviour {
public:
    // One record per day of the run, day 1 first.
    std::vector<Reward> rewards;
    // Days in the run; 0 runs through the whole list.
    int runLength = 0;
    // Preference keys of the calendar start with this.
    std::string prefsKey = "DailyRewards";
    // Missing a day starts the run over at day 1; off, the run keeps its place.
    bool resetOnMissedDay = true;
    // Clicking it claims; it is interactable only while a claim is open.
    Ref<Button> claimButton;
    // Called with the day being claimed (1-based), after the calendar has recorded the claim.
    PersistentEvent<int> onClaim;

    // The reward of a day of the run; days past the list continue from its start, as the next run
    // does. An empty list gives an empty reward.
    Reward GetReward(int day) const;
    int DueDay();
    bool CanClaim();
    // Claims the due day: records it, then calls the claim hook. Refused (false, logged) while the
    // day's claim is already taken.
    bool Claim();
    // Time until the next claim opens; zero while one is open.
    std::chrono::seconds TimeUntilNextClaim();
    std::vector<DailyRewardTile> Tiles();
    int RunLength() const;

    // The clock days are counted by; the default clock unless set before the first use.
    void SetClock(std::shared_ptr<CalendarClock> clock);
    DailyRewardCalendar& calendar();

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    static void Reflect(Reflector<DailyRewards>& r);

private:
    void ClaimFromButton() { Claim(); }

    std::shared_ptr<CalendarClock> clock_;
    std::unique_ptr<DailyRewardCalendar> calendar_;
    Ref<Button> listenedButton_;
};

}  // namespace deadeye
