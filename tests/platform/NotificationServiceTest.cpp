// Local notifications: scheduling, the pending list surviving a restart, delivery when due,
// replacement and cancelling, refused requests and damaged files.
#include <gtest/gtest.h>

#include "platform/kits/notifications/NotificationService.h"
#include "platform/kits/notifications/NullNotificationBackend.h"
#include "platform/services/ManualCalendarClock.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

// Runs the notification service with a clock that is moved by hand and a backend that records what
// it is shown, keeping the list file in a temporary folder. Start() plays the part of launching
// the game again: each service it makes reads the same folder, so whatever it knows of earlier
// requests came from the file. Those services are used to schedule, list and cancel; delivery is
// tested by adding the service to the world as a system and stepping it. Due times are counted
// from kStart.
const CalendarClock::TimePoint kStart = CalendarClock::FromUnixSeconds(1772452800);

class NotificationServiceTest : public test::TestWorld {
protected:
    // A service as a fresh start of the game would make it.
    std::unique_ptr<NotificationService> Start() {
        // The fixture keeps its own share of the backend and the clock, so the time and the record
        // of what was shown carry over from one service to the next.
        return std::make_unique<NotificationService>(NotificationService::Settings{folder.Path().string(), backend, clock});
    }

    // Leaves the id at its default, which lets the service pick one. Schedule returns the id, or 0
    // when it refuses.
    static LocalNotification Reminder(std::string title) {
        LocalNotification n;
        n.title = std::move(title);
        n.message = "Click Her To Claim!";
        return n;
    }

    test::TempFolder folder;
    std::shared_ptr<NullNotificationBackend> backend = std::make_shared<NullNotificationBackend>();
    // Stands still until a test advances it, so due times can be compared exactly.
    std::shared_ptr<ManualCalendarClock> clock = std::make_shared<ManualCalendarClock>(kStart);
};

TEST_F(NotificationServiceTest, PendingNotificationsSurviveARestartWithEveryField) {
    {
        auto service = Start();
        LocalNotification n = Reminder("CONGRATS! Your Daily Reward is Ready ");
        n.iconColor = {0.25f, 0.5f, 1.f, 0.75f};
        n.smallIcon = "icon_small";
        n.largeIcon = "icon_large";
        n.silent = true;
        // Scheduled before the nearer one on purpose: Pending() is ordered by due time, so this
        // one comes back at index 1.
        EXPECT_GT(service->Schedule(n, hours(24)), 0);
        EXPECT_GT(service->Schedule(Reminder("sooner"), hours(1)), 0);
    }
    auto restarted = Start();
    const auto pending = restarted->Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].title, "sooner");
    const LocalNotification& kept = pending[1];
    EXPECT_EQ(kept.title, "CONGRATS! Your Daily Reward is Ready ");
    EXPECT_EQ(kept.message, "Click Her To Claim!");
    EXPECT_EQ(kept.iconColor, (Color{0.25f, 0.5f, 1.f, 0.75f}));
    EXPECT_EQ(kept.smallIcon, "icon_small");
    EXPECT_EQ(kept.largeIcon, "icon_large");
    EXPECT_TRUE(kept.silent);
    EXPECT_EQ(kept.fireAt, kStart + hours(24));
    EXPECT_NE(pending[0].id, kept.id);
    // Written by replacement: nothing but the list is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(NotificationServiceTest, DeliveredOnlyOnceDueInDueOrderAndThenForgotten) {
    world.AddSystem<NotificationService>(NotificationService::Settings{folder.Path().string(), backend, clock});
    NotificationService& running = *world.GetSystem<NotificationService>();
    running.Schedule(Reminder("later"), seconds(120));
    running.Schedule(Reminder("first"), seconds(60));
    clock->Advance(seconds(59));
    Step();
    EXPECT_TRUE(backend->shown().empty());
    // 59 + 61 = 120 seconds, so a single step finds both due, at 60 and at 120. Their order must
    // then come from the due times, since they were scheduled the other way round.
    clock->Advance(seconds(61));
    Step();
    ASSERT_EQ(backend->shown().size(), 2u);
    EXPECT_EQ(backend->shown()[0].title, "first");
    EXPECT_EQ(backend->shown()[1].title, "later");
    // A delivered notification leaves both the running list and the file: another step shows
    // nothing more, and a fresh service finds nothing pending.
    Step();
    EXPECT_EQ(backend->shown().size(), 2u);
    EXPECT_TRUE(Start()->Pending().empty());
}

TEST_F(NotificationServiceTest, NotificationsThatFellDueWhileTheGameWasClosedShowAtTheNextStart) {
    // The service lives only for this statement, so the file alone carries the notification to the
    // one added below.
    Start()->Schedule(Reminder("while away"), hours(24));
    clock->Advance(hours(30));
    world.AddSystem<NotificationService>(NotificationService::Settings{folder.Path().string(), backend, clock});
    Step();
    ASSERT_EQ(backend->shown().size(), 1u);
    EXPECT_EQ(backend->shown()[0].title, "while away");
}

TEST_F(NotificationServiceTest, SameIdReplacesAndCancelRemovesAcrossARestart) {
    auto service = Start();
    LocalNotification n = Reminder("old");
    n.id = 7;
    EXPECT_EQ(service->Schedule(n, hours(1)), 7);
    n.title = "new";
    // A known id replaces the entry instead of adding one, so the list holds two after the next
    // call, and the title and due time are the new ones.
    EXPECT_EQ(service->Schedule(n, hours(2)), 7);
    const int other = service->Schedule(Reminder("other"), hours(3));
    ASSERT_EQ(service->Pending().size(), 2u);
    EXPECT_EQ(service->Pending()[0].title, "new");
    EXPECT_EQ(service->Pending()[0].fireAt, kStart + hours(2));

    // The first service is still alive here, so the list must already have been written by
    // Schedule and not on destruction. The same holds for Cancel in the checks below.
    auto restarted = Start();
    EXPECT_TRUE(restarted->Cancel(7));
    EXPECT_FALSE(restarted->Cancel(7));
    ASSERT_EQ(Start()->Pending().size(), 1u);
    EXPECT_EQ(Start()->Pending()[0].id, other);
    // New ids never reuse one still pending after a restart.
    EXPECT_NE(Start()->Schedule(Reminder("more"), hours(1)), other);
    restarted = Start();
    restarted->CancelAll();
    EXPECT_TRUE(Start()->Pending().empty());
}

TEST_F(NotificationServiceTest, RefusesWhatItCannotShowOrKeep) {
    auto service = Start();
    LocalNotification empty;
    EXPECT_EQ(service->Schedule(empty, hours(1)), 0);
    LocalNotification longTitle = Reminder(std::string(NotificationService::kMaxTitleBytes + 1, 't'));
    EXPECT_EQ(service->Schedule(longTitle, hours(1)), 0);
    LocalNotification negative = Reminder("negative id");
    negative.id = -3;
    EXPECT_EQ(service->Schedule(negative, hours(1)), 0);
    // The three requests refused above must not have taken a place, or this loop would reach the
    // limit before its last round.
    for (std::size_t i = 0; i < NotificationService::kMaxPending; ++i) EXPECT_GT(service->Schedule(Reminder("n"), hours(1)), 0);
    EXPECT_EQ(service->Schedule(Reminder("one too many"), hours(1)), 0);
    EXPECT_TRUE(Logged("already pending"));
    EXPECT_EQ(service->Pending().size(), NotificationService::kMaxPending);
}

TEST_F(NotificationServiceTest, RefusesTextTheFileCannotHoldAndKeepsTheListAsItWas) {
    // The bytes 0xFF and 0xFE never occur in UTF-8, so this text cannot be written as valid JSON.
    const std::string notUtf8 = "Reward \xff\xfe ready";
    // Each function spoils one field of an otherwise acceptable reminder, so a refusal can be
    // traced to that field. Lambdas without captures convert to plain function pointers, which is
    // why the bad text is passed in as an argument.
    const std::vector<std::pair<const char*, void (*)(LocalNotification&, const std::string&)>> cases = {
        {"title not UTF-8", [](LocalNotification& n, const std::string& bad) { n.title = bad; }},
        {"message not UTF-8", [](LocalNotification& n, const std::string& bad) { n.message = bad; }},
        {"small icon not UTF-8", [](LocalNotification& n, const std::string& bad) { n.smallIcon = bad; }},
        {"large icon not UTF-8", [](LocalNotification& n, const std::string& bad) { n.largeIcon = bad; }},
        {"small icon of 1 MiB", [](LocalNotification& n, const std::string&) { n.smallIcon = std::string(1 << 20, 'i'); }},
        {"large icon too long", [](LocalNotification& n, const std::string&) {
             n.largeIcon = std::string(NotificationService::kMaxIconNameBytes + 1, 'i');
         }},
    };
    auto service = Start();
    const int kept = service->Schedule(Reminder("kept"), hours(1));
    ASSERT_GT(kept, 0);
    for (const auto& [what, spoil] : cases) {
        SCOPED_TRACE(what);
        LocalNotification n = Reminder("spoilt");
        spoil(n, notUtf8);
        EXPECT_EQ(service->Schedule(n, hours(2)), 0);
        // Replacing a pending one with a spoilt copy leaves the pending one as it was.
        n.id = kept;
        // The request has to be checked before the old entry is touched. Removing first and
        // refusing afterwards would lose the entry named kept.
        EXPECT_EQ(service->Schedule(n, hours(2)), 0);
        ASSERT_EQ(service->Pending().size(), 1u);
        EXPECT_EQ(service->Pending()[0].title, "kept");
    }
    // The refusals must have left the file alone as well, not only the list in memory.
    const auto restarted = Start()->Pending();
    ASSERT_EQ(restarted.size(), 1u);
    EXPECT_EQ(restarted[0].id, kept);
    // Names at the limit are kept.
    LocalNotification longest = Reminder("longest");
    // The limit is inclusive: a name of exactly this many bytes passes, while the case above with
    // one byte more is refused.
    longest.smallIcon = longest.largeIcon = std::string(NotificationService::kMaxIconNameBytes, 'i');
    EXPECT_GT(service->Schedule(longest, hours(3)), 0);
    EXPECT_EQ(Start()->Pending().size(), 2u);
}

TEST_F(NotificationServiceTest, DelaysOutsideTheClockRangeAreBounded) {
    auto service = Start();
    // Delays out of range are accepted and bounded, not refused. Minus 50 seconds becomes due at
    // once, and 24 * 365 * 1000 = 8,760,000 hours, about a thousand years, is cut to kMaxDelay.
    service->Schedule(Reminder("past"), seconds(-50));
    service->Schedule(Reminder("far"), hours(24 * 365 * 1000));
    const auto pending = service->Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].fireAt, kStart);
    EXPECT_EQ(pending[1].fireAt, kStart + NotificationService::kMaxDelay);
}

TEST_F(NotificationServiceTest, DueTimesInTheFileMustLieWithinTheClockRange) {
    // Unlike a delay passed to Schedule, a due time in the file that is out of range is not
    // bounded: its entry is dropped. The latest second of the clock is still kept and the one
    // after it is not.
    const std::vector<std::pair<long long, bool>> fireAtKept = {
        {1772452900, true},
        {CalendarClock::LatestUnixSecond(), true},
        {CalendarClock::LatestUnixSecond() + 1, false},
        {253402300799, false},  // the last second of the year 9999
    };
    for (const auto& [fireAt, kept] : fireAtKept) {
        SCOPED_TRACE(fireAt);
        // A folder for each row, so that no file from an earlier row is read.
        test::TempFolder own;
        test::TempFolder::WriteBytes(own.Path() / NotificationService::kFileName,
                                     R"({"pending": [{"id": 4, "title": "t", "message": "m", "iconColor": [1, 1, 1, 1], )"
                                     R"("smallIcon": "", "largeIcon": "", "silent": false, "fireAt": )" +
                                         std::to_string(fireAt) + "}]}");
        NotificationService service(NotificationService::Settings{own.Path().string(), backend, clock});
        ASSERT_EQ(service.Pending().size(), kept ? 1u : 0u);
        if (kept) {
            EXPECT_EQ(CalendarClock::ToUnixSeconds(service.Pending()[0].fireAt), fireAt);
        }
    }
}

TEST_F(NotificationServiceTest, DamagedFileIsKeptAsideAndTheServiceStartsEmpty) {
    // The last row is valid JSON with an empty list. Only the trailing spaces push it past
    // kMaxFileBytes, so its size alone gets it refused.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"not JSON", "{\"pending\": ["},
        {"not an object", "[1, 2]"},
        {"no list", "{\"pending\": 5}"},
        {"too large", "{\"pending\": []}" + std::string(NotificationService::kMaxFileBytes, ' ')},
    };
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        test::TempFolder own;
        test::TempFolder::WriteBytes(own.Path() / NotificationService::kFileName, bytes);
        NotificationService service(NotificationService::Settings{own.Path().string(), backend, clock});
        EXPECT_TRUE(service.Pending().empty());
        // The damaged file must be gone from its usual name and present under one that begins with
        // the corrupt- prefix, so a later save under the usual name does not overwrite its bytes.
        EXPECT_FALSE(std::filesystem::exists(own.Path() / NotificationService::kFileName));
        bool keptAside = false;
        for (const auto& entry : std::filesystem::directory_iterator(own.Path()))
            keptAside |= entry.path().filename().string().rfind("notifications.json.corrupt-", 0) == 0;
        EXPECT_TRUE(keptAside);
    }
    EXPECT_TRUE(Logged("Notifications: cannot read"));
}

TEST_F(NotificationServiceTest, UnusableEntriesAreSkippedAndTheRestKept) {
    const std::string good =
        R"({"id": 4, "title": "t", "message": "m", "iconColor": [1, 1, 1, 1], "smallIcon": "", "largeIcon": "", "silent": false, "fireAt": 1772452900})";
    // Six entries, of which only the first survives. The others have a number for a title, a
    // negative id, an id already taken by the first, a bare string in place of an object, and a
    // due time past the clock's range.
    const std::string file = R"({"lastId": 9, "pending": [)" + good +
                             R"(, {"id": 5, "title": 3}, {"id": -1, "title": "t", "message": "m", "iconColor": [1, 1, 1, 1], "smallIcon": "", "largeIcon": "", "silent": false, "fireAt": 1}, )" +
                             good + R"(, "text", {"id": 6, "title": "t", "message": "m", "iconColor": [1, 1, 1, 1], "smallIcon": "", "largeIcon": "", "silent": false, "fireAt": 99999999999999}]})";
    test::TempFolder::WriteBytes(folder.Path() / NotificationService::kFileName, file);
    auto service = Start();
    ASSERT_EQ(service->Pending().size(), 1u);
    EXPECT_EQ(service->Pending()[0].id, 4);
    // The file's lastId of 9 decides the next id, 9 + 1 = 10, although the highest id still
    // pending is 4. Ids handed out before are therefore not used again once their entries are
    // gone.
    EXPECT_EQ(service->Schedule(Reminder("next"), hours(1)), 10);
    EXPECT_TRUE(Logged("Notifications: skipped an unusable entry"));
}

}  // namespace
}  // namespace deadeye
