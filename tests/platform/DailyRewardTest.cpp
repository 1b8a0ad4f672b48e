// The daily-rewards kit: due days across a fake calendar, refused second claims, the claim hook,
// the calendar kept in the preference store, the reward lookup, tiles and the claim button.
#include <gtest/gtest.h>

#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "platform/kits/rewards/DailyRewards.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/reflect/Reflector.h"
#include "platform/services/ManualCalendarClock.h"
#include "platform/ui/Button.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace deadeye {

// Stands in for the game's panel component that the claim hook is wired to in a scene.
class PrizeRecorder : public Behaviour {
public:
    // Keeps each day in order, so a repeated call would show as an extra entry.
    void OnClaimPrize(int day) { days.push_back(day); }
    std::vector<int> days;
    static void Reflect(Reflector<PrizeRecorder>& r) {
        r.base<Behaviour>();
        // The scene in the last test names this method as a string, and it can be found there only
        // because it is registered.
        r.method("OnClaimPrize", &PrizeRecorder::OnClaimPrize);
    }
};
DEADEYE_REGISTER(PrizeRecorder)

namespace {

using std::chrono::hours;
using std::chrono::minutes;

// 2026-03-02T12:00:00Z, a Monday noon.
const CalendarClock::TimePoint kNoon = CalendarClock::FromUnixSeconds(1772452800);

class DailyRewardTest : public test::TestWorld {
protected:
    // The preference store is shared by the process. It is installed anew before and after each
    // test, so claims stored by one are not found by the next.
    DailyRewardTest() { PlayerPrefs::Install(nullptr); }
    ~DailyRewardTest() override { PlayerPrefs::Install(nullptr); }

    // Builds a panel whose day n pays n * 100 with the sprite "coin" plus n. Each call adds a new
    // panel, but all of them share the clock, the list of claimed days and the default preference
    // key, so a second call acts like a restart of the game.
    DailyRewards* MakePanel(int days = 7) {
        auto* panel = world.CreateGameObject("DailyRewards")->AddComponent<DailyRewards>();
        for (int day = 1; day <= days; ++day) panel->rewards.push_back({"Coins", day * 100, "coin" + std::to_string(day)});
        panel->SetClock(clock);
        panel->onClaim.AddListener([this](int day) { claimedDays.push_back(day); });
        return panel;
    }

    // Shared with the panels, so advancing it here moves the time for every panel already made.
    std::shared_ptr<ManualCalendarClock> clock = std::make_shared<ManualCalendarClock>(kNoon);
    std::vector<int> claimedDays;
};

TEST_F(DailyRewardTest, DueDayFollowsTheCalendarAcrossClaimsGapsAndTheEndOfTheRun) {
    DailyRewards* panel = MakePanel(3);
    struct Step {
        const char* what;
        hours advance;
        int due;
        bool open;
        bool claim;
    };
    // Each advance adds to the ones before. The first claim is at noon on 2 March and the fifth at
    // midnight starting 7 March. Going back 30 hours gives 18:00 on the 5th, before that claim, so
    // nothing is open; 54 hours later it is midnight on the 8th, the day after the claim, and day
    // 2 opens.
    const std::vector<Step> steps = {
        {"first launch", hours(0), 1, true, true},
        {"later the same day", hours(11), 2, false, false},
        {"just after midnight", hours(1), 2, true, true},
        {"next day", hours(24), 3, true, true},
        {"after the last day the run starts over", hours(24), 1, true, true},
        {"a whole day missed", hours(48), 1, true, true},
        {"clock set back before the last claim", hours(-30), 2, false, false},
        {"the day after the last claim again", hours(30 + 24), 2, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        clock->Advance(step.advance);
        // The due day is the day the next claim will give, so it has already moved on to 2 while
        // claiming is still closed.
        EXPECT_EQ(panel->DueDay(), step.due);
        EXPECT_EQ(panel->CanClaim(), step.open);
        if (step.claim) {
            EXPECT_TRUE(panel->Claim());
        }
    }
    EXPECT_EQ(claimedDays, (std::vector<int>{1, 2, 3, 1, 1, 2}));
}

TEST_F(DailyRewardTest, SecondClaimOnTheSameDayIsRefusedAndLogged) {
    DailyRewards* panel = MakePanel();
    EXPECT_TRUE(panel->Claim());
    EXPECT_FALSE(panel->Claim());
    // From noon this leads to 23:59 on the same day, which leaves the single minute checked below.
    clock->Advance(hours(11) + minutes(59));
    EXPECT_FALSE(panel->Claim());
    EXPECT_EQ(claimedDays, std::vector<int>{1});
    EXPECT_TRUE(Logged("DailyRewards: day 1 is already claimed; the next claim opens at 2026-03-03T00:00:00Z"));
    EXPECT_EQ(panel->TimeUntilNextClaim(), minutes(1));
}

TEST_F(DailyRewardTest, HookThatClaimsAgainIsRefusedBecauseTheClaimIsRecordedFirst) {
    DailyRewards* panel = MakePanel();
    std::vector<bool> seenFromHook;
    // This listener runs inside Claim. If the claim were recorded after the hook, the inner call
    // would succeed and run the hook again, without end.
    panel->onClaim.AddListener([&](int) {
        seenFromHook.push_back(panel->CanClaim());
        seenFromHook.push_back(panel->Claim());
    });
    EXPECT_TRUE(panel->Claim());
    EXPECT_EQ(seenFromHook, (std::vector<bool>{false, false}));
    // One entry shows that the refused inner claim did not call the listeners.
    EXPECT_EQ(claimedDays, std::vector<int>{1});
}

TEST_F(DailyRewardTest, DaysEndAtLocalMidnightNotUtcMidnight) {
    // 23:00 local, two hours east of UTC: the next local day starts an hour later.
    clock->Set(CalendarClock::FromUnixSeconds(1772452800 + 9 * 3600));
    // The clock stands at 21:00 UTC, which is 23:00 local. The two advances below lead to 23:59
    // and 00:01 local, while midnight in UTC is still almost two hours off.
    clock->SetUtcOffset(hours(2));
    DailyRewards* panel = MakePanel();
    EXPECT_TRUE(panel->Claim());
    clock->Advance(minutes(59));
    EXPECT_FALSE(panel->CanClaim());
    clock->Advance(minutes(2));
    EXPECT_TRUE(panel->CanClaim());
    EXPECT_EQ(panel->DueDay(), 2);
}

TEST_F(DailyRewardTest, CalendarSurvivesARestartThroughThePreferenceStore) {
    // The panel is dropped after its claim, so what the next one knows comes from the store alone.
    MakePanel()->Claim();
    clock->Advance(hours(24));
    MakePanel()->Claim();

    DailyRewards* afterRestart = MakePanel();
    EXPECT_FALSE(afterRestart->CanClaim());
    EXPECT_EQ(afterRestart->DueDay(), 3);
    clock->Advance(hours(24));
    EXPECT_TRUE(afterRestart->Claim());
    EXPECT_EQ(claimedDays, (std::vector<int>{1, 2, 3}));

    // A different key is a different calendar.
    DailyRewards* other = MakePanel();
    other->prefsKey = "OtherRewards";
    // MakePanel already set the clock while the default key was in place, so it is set again now
    // that the key has changed.
    other->SetClock(clock);
    EXPECT_EQ(other->DueDay(), 1);
}

TEST_F(DailyRewardTest, DamagedStoredValuesGiveAFreshOrFinishedRunInsteadOfASkip) {
    // Pairs of stored last day and expected due day for a run of 7. Values below 1 count as no
    // claim yet, 99 counts as a finished run, and both give day 1. The intact value 3 leads on to
    // 4.
    const std::vector<std::pair<int, int>> storedToDue = {{-4, 1}, {0, 1}, {99, 1}, {3, 4}};
    for (const auto& [stored, due] : storedToDue) {
        SCOPED_TRACE(stored);
        PlayerPrefs::SetInt("DailyRewards.lastClaimedDay", stored);
        // Storing yesterday keeps the claim open without a missed day. A longer gap would reset
        // the run to day 1 and hide how the stored day is read.
        PlayerPrefs::SetInt("DailyRewards.lastClaimCalendarDay", static_cast<int>(clock->LocalDay(kNoon)) - 1);
        DailyRewards* panel = MakePanel();
        EXPECT_EQ(panel->DueDay(), due);
        EXPECT_TRUE(panel->CanClaim());
    }
}

TEST_F(DailyRewardTest, ClaimDaysTheClockCannotReachCountAsLongPast) {
    // Both ends of the 32-bit range, and the first day past the latest one the clock can express.
    const std::vector<std::int64_t> damaged = {std::numeric_limits<std::int32_t>::max(),
                                               std::numeric_limits<std::int32_t>::min(),
                                               CalendarClock::LatestLocalDay() + 1};
    for (const std::int64_t day : damaged) {
        SCOPED_TRACE(day);
        PlayerPrefs::SetInt("DailyRewards.lastClaimedDay", 3);
        PlayerPrefs::SetInt("DailyRewards.lastClaimCalendarDay", static_cast<int>(day));
        DailyRewards* panel = MakePanel();
        EXPECT_TRUE(panel->CanClaim());
        // Day 3 was stored, but a claim long past means missed days, so the run starts over.
        // Taking the huge values as real future days would instead keep the panel closed.
        EXPECT_EQ(panel->DueDay(), 1);
        // The claim is already open, so the opening time is the present moment and the wait is
        // zero, not negative.
        EXPECT_EQ(panel->calendar().NextClaimOpensAt(), kNoon);
        EXPECT_EQ(panel->calendar().TimeUntilNextClaim(), std::chrono::seconds(0));
    }
}

// One hour east of UTC until `change`, two hours east from then on, or the other way round.
class ChangingOffsetClock final : public CalendarClock {
public:
    ChangingOffsetClock(TimePoint change, hours before, hours after) : change_(change), before_(before), after_(after) {}
    TimePoint Now() const override { return now_; }
    // The answer depends on the time passed in, not on the clock's own time, so a caller can get
    // the offset for a midnight still to come. The moment of the change itself already has the new
    // offset.
    std::chrono::seconds UtcOffset(TimePoint at) const override { return at < change_ ? before_ : after_; }
    void Set(TimePoint now) { now_ = now; }

private:
    TimePoint change_, now_{};
    hours before_, after_;
};

// The claim and the question have separate times, because the answer must depend on the day
// claimed and not on where the clock stands when asked.
struct OffsetChangeCase {
    const char* name;
    std::int64_t change;        // when the offset changes (Unix seconds)
    int before, after;          // offsets in hours
    std::int64_t claimAt;       // when the claim is made
    std::int64_t askedAt;       // when the next opening is asked for (the clock may be set back)
    std::int64_t expectedOpen;  // local midnight after the claim day, in Unix seconds
};

TEST_F(DailyRewardTest, NextOpeningIsLocalMidnightWithTheOffsetInForceThen) {
    const std::vector<OffsetChangeCase> cases = {
        // Clocks go forward at 01:00Z on 2026-03-29: claimed at 00:30 local that day, the
        // next day starts at 00:00 local on the 30th, 22:00Z on the 29th.
        {"forward after the claim", 1774746000, 1, 2, 1774740600, 1774740600, 1774821600},
        // Clocks go back at 01:00Z on 2026-10-25: claimed at 01:30 local that day, the
        // next day starts at 00:00 local on the 26th, 23:00Z on the 25th.
        {"back after the claim", 1792890000, 2, 1, 1792884600, 1792884600, 1792969200},
        // Claimed on 2026-03-30 at 12:00 local, then the clock set back to the 28th, before
        // the change: the claim still opens at 00:00 local on the 31st, 22:00Z on the 30th.
        {"clock set back across the change", 1774746000, 1, 2, 1774864800, 1774692000, 1774908000},
    };
    for (const OffsetChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the key "Offsets", so a claim left from the case before would block or
        // shift this one.
        PlayerPrefs::DeleteAll();
        auto changing = std::make_shared<ChangingOffsetClock>(CalendarClock::FromUnixSeconds(c.change), hours(c.before),
                                                              hours(c.after));
        changing->Set(CalendarClock::FromUnixSeconds(c.claimAt));
        // Works on the calendar directly, without a panel or a reward list.
        DailyRewardCalendar calendar("Offsets", 7, changing);
        ASSERT_TRUE(calendar.Claim());
        changing->Set(CalendarClock::FromUnixSeconds(c.askedAt));
        // In the first case, using the offset at the claim would give 23:00Z, an hour late; in the
        // second it would give 22:00Z, an hour early. Comparing formatted times makes such a miss
        // readable.
        EXPECT_EQ(CalendarClock::FormatUtc(calendar.NextClaimOpensAt()),
                  CalendarClock::FormatUtc(CalendarClock::FromUnixSeconds(c.expectedOpen)));
        // One second before the opening the claim is refused, and on the exact second it is
        // allowed.
        changing->Set(CalendarClock::FromUnixSeconds(c.expectedOpen - 1));
        EXPECT_FALSE(calendar.CanClaim());
        changing->Set(CalendarClock::FromUnixSeconds(c.expectedOpen));
        EXPECT_TRUE(calendar.CanClaim());
    }
}

TEST_F(DailyRewardTest, RunThatKeepsItsPlaceContinuesAfterAMissedDay) {
    DailyRewards* panel = MakePanel();
    // Set after the clock, and it still takes effect for the checks below.
    panel->resetOnMissedDay = false;
    panel->Claim();
    // Four whole days pass without a claim, which would put a panel with the default setting back
    // to day 1.
    clock->Advance(hours(24 * 5));
    EXPECT_EQ(panel->DueDay(), 2);
    panel->calendar().Reset();
    EXPECT_EQ(panel->DueDay(), 1);
}

TEST_F(DailyRewardTest, RewardLookupContinuesFromTheStartPastTheEndOfTheList) {
    DailyRewards* panel = MakePanel(7);
    EXPECT_EQ(panel->GetReward(1).reward, 100);
    EXPECT_EQ(panel->GetReward(7).sprite, "coin7");
    // Days wrap round the list of 7: 8 and 15 both land on day 1, and 0 steps back to day 7 with
    // 700. A plain remainder of day - 1 would be negative for 0, so the lookup has to handle that.
    EXPECT_EQ(panel->GetReward(8).reward, 100);
    EXPECT_EQ(panel->GetReward(15).reward, 100);
    EXPECT_EQ(panel->GetReward(0).reward, 700);

    panel->rewards.clear();
    // With no list there is no length to wrap by, so the result is a reward of zero and a log
    // entry.
    EXPECT_EQ(panel->GetReward(3).reward, 0);
    EXPECT_TRUE(Logged("DailyRewards: no reward list"));
}

TEST_F(DailyRewardTest, TilesShowClaimedReadyAndWaitingDays) {
    using State = DailyRewardTileState;
    DailyRewards* panel = MakePanel(3);
    // Asks the panel for its tiles anew on each call, so it shows the state at that moment.
    auto states = [&] {
        std::vector<State> out;
        for (const DailyRewardTile& tile : panel->Tiles()) out.push_back(tile.state);
        return out;
    };
    EXPECT_EQ(states(), (std::vector<State>{State::Ready, State::Upcoming, State::Upcoming}));
    panel->Claim();
    // Next marks the due day while it can't be claimed yet; it becomes Ready when the new day
    // starts.
    EXPECT_EQ(states(), (std::vector<State>{State::Claimed, State::Next, State::Upcoming}));
    clock->Advance(hours(24));
    panel->Claim();
    clock->Advance(hours(24));
    panel->Claim();
    // After the last claim the full row stays claimed for the rest of that day, and the next day
    // starts a new run.
    EXPECT_EQ(states(), (std::vector<State>{State::Claimed, State::Claimed, State::Claimed}));
    clock->Advance(hours(24));
    EXPECT_EQ(states(), (std::vector<State>{State::Ready, State::Upcoming, State::Upcoming}));
    // Tiles are counted from zero, so index 1 is day 2 with its 200 coins.
    EXPECT_EQ(panel->Tiles()[1].reward.reward, 200);
}

TEST_F(DailyRewardTest, ClaimButtonClaimsAndIsInteractableOnlyWhileAClaimIsOpen) {
    DailyRewards* panel = MakePanel();
    auto* button = world.CreateGameObject("Claim")->AddComponent<Button>();
    panel->claimButton = button;
    // The panel was already enabled before it had a button. Switching it off and on enables it
    // again with the button in place, so that it starts listening to the clicks.
    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);
    Step();
    EXPECT_TRUE(button->interactable);

    button->onClick.Invoke();
    // The button's state is brought up to date as frames run, so a step is needed before each
    // check of it.
    Step();
    EXPECT_EQ(claimedDays, std::vector<int>{1});
    EXPECT_FALSE(button->interactable);

    clock->Advance(hours(24));
    Step();
    EXPECT_TRUE(button->interactable);

    // A claim is open at this point, so the click has no effect because the panel is inactive and
    // not because the day was already claimed.
    panel->gameObject()->SetActive(false);
    button->onClick.Invoke();
    EXPECT_EQ(claimedDays, std::vector<int>{1});
}

TEST_F(DailyRewardTest, SceneWiresTheRewardListButtonAndClaimHook) {
    test::TempFolder content;
    std::filesystem::create_directories(content.Path() / "scenes");
    // The panel refers by name to a button that is listed after it, and its claim hook targets a
    // component on the panel's own object.
    test::TempFolder::WriteBytes(content.Path() / "scenes" / "MainMenu.json", R"({"objects": [
      {"name": "Panel", "components": [
        {"type": "PrizeRecorder"},
        {"type": "DailyRewards", "fields": {
          "rewards": [{"unit": "Coins", "reward": 100, "sprite": "coins"}, {"unit": "Rifle", "reward": 0, "sprite": "rifle"}],
          "prefsKey": "SceneRewards",
          "claimButton": {"ref": "Claim", "component": "Button"},
          "onClaim": [{"target": "Panel", "component": "PrizeRecorder", "method": "OnClaimPrize"}]}}]},
      {"name": "Claim", "components": [{"type": "Button"}]}]})");
    world.content().SetRoot(content.Path());
    std::vector<std::string> errors;
    ASSERT_TRUE(world.scenes().LoadNow("MainMenu", errors)) << (errors.empty() ? "" : errors.front());

    auto* panel = GameObject::Find("Panel")->GetComponent<DailyRewards>();
    // Set after the load so that the claim runs on the test's clock.
    panel->SetClock(clock);
    // The run is as long as the reward list in the scene, which has two entries.
    EXPECT_EQ(panel->RunLength(), 2);
    EXPECT_EQ(panel->GetReward(2).unit, "Rifle");
    // Unlike the test before, no switching off and on is needed: the button reference was filled
    // in by the load before the panel was enabled.
    GameObject::Find("Claim")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(GameObject::Find("Panel")->GetComponent<PrizeRecorder>()->days, std::vector<int>{1});
    // The stored names start with the key given in the scene, which keeps this calendar apart from
    // one under the default key.
    EXPECT_TRUE(PlayerPrefs::HasKey("SceneRewards.lastClaimedDay"));
}

}  // namespace
}  // namespace deadeye
