// The analytics client: events as JSON lines in the data folder, rejected names, collection off,
// the dependency check, batches posted to a local endpoint and retried after a failure, the
// bounded queue and the bounded file.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "AnalyticsCollectorServer.h"
#include "HttpRawServer.h"
#include "platform/backends/CurlHttpTransport.h"
#include "platform/http/HttpDispatchSystem.h"
#include "platform/services/ManualCalendarClock.h"
#include "platform/services/analytics/AnalyticsClient.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Drives the analytics client through a stepped test world and reads its events back from two
// places: the JSON lines file in a temporary folder and, where an endpoint is given, a collector
// server on loopback. The fixture registers the HTTP dispatch system before a test adds its
// client. The calendar clock stamps events and moves only when a test advances it, so the flush
// interval has to pass through stepped frames instead. This first constant is the instant the file
// tests expect as 2026-03-02T12:00:00Z.
const CalendarClock::TimePoint kStart = CalendarClock::FromUnixSeconds(1772452800);
// At this step the 10 s flush interval takes 100 frames, and the 1000-frame cap in StepUntil
// covers ten intervals.
constexpr double kFrame = 0.1;

class AnalyticsClientTest : public test::TestWorld {
protected:
    // Member initialisers run before this body, so http is already set although it is declared
    // further down.
    AnalyticsClientTest() { world.AddSystem<HttpDispatchSystem>(http); }

    // An empty endpoint means file only: events are written but nothing queues for posting. The
    // interval is fixed at 10 s for every client made here, and tests vary only the batch size and
    // the queue bound.
    AnalyticsClient& Client(std::string endpoint = {}, std::size_t batchSize = 50, std::size_t maxQueued = 1000) {
        AnalyticsClient::Settings settings;
        settings.folder = folder.Path().string();
        settings.endpoint = std::move(endpoint);
        settings.batchSize = batchSize;
        settings.flushIntervalSeconds = 10;
        settings.maxQueuedEvents = maxQueued;
        settings.clock = clock;
        return world.AddSystem<AnalyticsClient>(settings);
    }

    // A file that was never created gives an empty list, because the failed stream ends the loop
    // at once. A line that is not valid JSON throws from parse and fails the test, so a raw line
    // break inside an event could not go unnoticed.
    std::vector<nlohmann::json> FileLines(const std::string& name = AnalyticsClient::kFileName) const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(folder.Path() / name);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    // Runs frames of kFrame until `done` holds, waiting for the network between them.
    void StepUntil(const std::function<bool()>& done) {
        // The condition is tested before each frame, so one that already holds costs no frame and
        // no time passes in the world.
        for (int frame = 0; frame < 1000 && !done(); ++frame) {
            http->WaitForCompletions(std::chrono::milliseconds(10));
            Step(kFrame);
        }
        // Asking again turns a run that hit the cap into a failure. The condition is therefore
        // evaluated more than once and must not change what it checks.
        EXPECT_TRUE(done());
    }

    static std::vector<std::string> Names(const std::vector<nlohmann::json>& events) {
        std::vector<std::string> names;
        // Each event must carry a name, since operator[] on a const json object does not add a
        // missing key.
        for (const auto& event : events) names.push_back(event["name"]);
        return names;
    }

    test::TempFolder folder;
    // Shared ownership lets the separate worlds of the last test use this same transport.
    std::shared_ptr<CurlHttpTransport> http = std::make_shared<CurlHttpTransport>();
    std::shared_ptr<ManualCalendarClock> clock = std::make_shared<ManualCalendarClock>(kStart);
};

TEST_F(AnalyticsClientTest, EventsAreAppendedAsJsonLinesWithParametersTimeAndUserProperties) {
    AnalyticsClient& client = Client();
    // Logged before any property is set, so its line must hold exactly a name and a time; the
    // whole-object comparison below would fail on an empty "params" or "user" as well.
    EXPECT_TRUE(client.LogEvent("Level_3_Started"));
    EXPECT_TRUE(client.SetUserProperty("country", "NZ"));
    // 90 s after 12:00:00 gives the 12:01:30 expected on the second line.
    clock->Advance(std::chrono::seconds(90));
    EXPECT_TRUE(client.LogEvent("score", "points", std::int64_t{12}));
    // The quotes and the line break must be escaped in the file: a raw break would split the event
    // in two for FileLines.
    EXPECT_TRUE(client.LogEvent("menu", "screen", std::string("store \"main\"\n")));
    EXPECT_TRUE(client.LogEvent("mixed", {{"level", 2}, {"ratio", 0.5}, {"name", "rifle"}}));
    // An empty value removes the property. It was the only one, so the next event has no "user"
    // key at all.
    EXPECT_TRUE(client.SetUserProperty("country", ""));
    EXPECT_TRUE(client.LogEvent("after"));

    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"name", "Level_3_Started"}, {"time", "2026-03-02T12:00:00Z"}}));
    EXPECT_EQ(lines[1]["params"], (nlohmann::json{{"points", 12}}));
    EXPECT_EQ(lines[1]["time"], "2026-03-02T12:01:30Z");
    EXPECT_EQ(lines[1]["user"], (nlohmann::json{{"country", "NZ"}}));
    EXPECT_EQ(lines[2]["params"]["screen"], "store \"main\"\n");
    EXPECT_EQ(lines[3]["params"], (nlohmann::json{{"level", 2}, {"ratio", 0.5}, {"name", "rifle"}}));
    EXPECT_FALSE(lines[4].contains("user"));
    EXPECT_EQ(client.queuedEvents(), 0u);  // no endpoint: nothing waits to be posted
}

TEST_F(AnalyticsClientTest, NamesAndValuesThatBreakTheRulesAreRejectedWithALogLine) {
    AnalyticsClient& client = Client();
    // Each name breaks one rule: empty, a leading digit, a leading underscore, a space, a dash,
    // non-ASCII bytes, 41 characters, a line break. The 40-character name accepted below marks the
    // length limit from the other side.
    const std::vector<std::string> badNames = {"", "1st", "_hidden", "has space", "dash-name", "caf\xC3\xA9",
                                               std::string(41, 'a'), "new\nline"};
    for (const std::string& name : badNames) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(client.LogEvent(name));
    }
    EXPECT_TRUE(client.LogEvent(std::string(40, 'a')));
    // From here the event name is valid and one bad parameter is enough to reject the whole event:
    // its name, a text of 101 characters, or a NaN, which JSON cannot express.
    EXPECT_FALSE(client.LogEvent("ok", "bad name", std::int64_t{1}));
    EXPECT_FALSE(client.LogEvent("ok", "text", std::string(101, 'x')));
    EXPECT_FALSE(client.LogEvent("ok", {{"ratio", std::nan("")}}));
    std::vector<AnalyticsParameter> many;
    // 26 well-formed parameters, so only their number can be the reason for the rejection.
    for (int i = 0; i < 26; ++i) many.emplace_back("p" + std::to_string(i), i);
    EXPECT_FALSE(client.LogEvent("ok", many));
    // This name has 25 characters; the next call has a short name but a value of 37.
    EXPECT_FALSE(client.SetUserProperty("a_property_name_too_long_", "x"));
    EXPECT_FALSE(client.SetUserProperty("p", std::string(37, 'v')));

    // Only the 40-character event reached the file, so a rejected event leaves no partial line
    // behind.
    EXPECT_EQ(FileLines().size(), 1u);
    EXPECT_TRUE(Logged("Analytics: event \"has space\" rejected: the name has a character other than letters, digits and _"));
    // The log shows the line break as a backslash and an n, so a rejected name cannot split the
    // log line.
    EXPECT_TRUE(Logged("Analytics: event \"new\\nline\" rejected"));
}

TEST_F(AnalyticsClientTest, CollectionOffRecordsNothing) {
    AnalyticsClient& client = Client();
    client.SetCollectionEnabled(false);
    // Collection is checked when the event is logged: this one is refused, not held back, and does
    // not appear once collection is on again.
    EXPECT_FALSE(client.LogEvent("MainMenu_Opened"));
    client.SetCollectionEnabled(true);
    EXPECT_TRUE(client.LogEvent("PlayButton_Clicked"));
    EXPECT_EQ(Names(FileLines()), std::vector<std::string>{"PlayButton_Clicked"});
}

TEST_F(AnalyticsClientTest, DependencyCheckAnswersInALaterFrame) {
    std::optional<AnalyticsDependencyStatus> status;
    Client().CheckDependencies([&](AnalyticsDependencyStatus s) { status = s; });
    // The callback must not run inside the call itself; the next step delivers the answer.
    EXPECT_FALSE(status.has_value());
    Step();
    EXPECT_EQ(status, AnalyticsDependencyStatus::Available);

    // A data folder that is a file cannot take the event file.
    test::TempFolder::WriteBytes(folder.Path() / "occupied", "x");
    AnalyticsClient::Settings settings;
    settings.folder = (folder.Path() / "occupied").string();
    // This client belongs to no world, so no step reaches it and the test calls EarlyUpdate itself
    // to deliver the answer.
    AnalyticsClient blocked(settings);
    // Cleared so that the answer of the first client cannot stand in for a callback that never
    // came.
    status.reset();
    blocked.CheckDependencies([&](AnalyticsDependencyStatus s) { status = s; });
    blocked.EarlyUpdate();
    EXPECT_EQ(status, AnalyticsDependencyStatus::Unavailable);
}

TEST_F(AnalyticsClientTest, FullBatchesArePostedAtOnceAndTheRestAfterTheInterval) {
    test::AnalyticsCollectorServer collector;
    AnalyticsClient& client = Client(collector.Url(), 3);
    // Seven events in batches of three make two full batches, 3 + 3, and leave one waiting.
    for (int i = 0; i < 7; ++i) client.LogEvent("event_" + std::to_string(i));
    // The server records a batch before the client hears back, so wait for both.
    StepUntil([&] { return collector.Events().size() == 6 && client.queuedEvents() == 1; });
    EXPECT_EQ(collector.Batches(), (std::vector<std::size_t>{3, 3}));

    // 5 s is 50 frames, half the flush interval.
    RunFor(5, kFrame);
    EXPECT_EQ(collector.Events().size(), 6u);  // a partial batch waits for the interval
    StepUntil([&] { return collector.Events().size() == 7 && client.queuedEvents() == 0; });
    EXPECT_EQ(Names(collector.Events()),
              (std::vector<std::string>{"event_0", "event_1", "event_2", "event_3", "event_4", "event_5", "event_6"}));
}

TEST_F(AnalyticsClientTest, FailedBatchesAreKeptRetriedAfterTheIntervalAndDeliveredOnceInOrder) {
    test::AnalyticsCollectorServer collector;
    // Two refusals cover the first attempt and the first retry, so the batch must survive failing
    // twice.
    collector.RefuseNext(2);
    AnalyticsClient& client = Client(collector.Url(), 2);
    for (const char* name : {"first", "second", "third", "fourth"}) client.LogEvent(name);
    StepUntil([&] { return Logged("Analytics: a batch of 2 events was not delivered ("); });
    EXPECT_TRUE(Logged("answered HTTP 503); kept for the next batch"));
    // The refused batch still counts as queued: its two events plus the two never sent.
    EXPECT_EQ(client.queuedEvents(), 4u);
    // Full batches are waiting, but a failing endpoint is only tried again after the interval.
    RunFor(9, kFrame);
    EXPECT_EQ(collector.Refused(), 1);

    StepUntil([&] { return collector.Refused() == 2; });
    // Logged between the second refusal and the retry that succeeds, so it must line up behind the
    // four older events and go out alone as the last batch of one.
    client.LogEvent("fifth");
    StepUntil([&] { return collector.Events().size() == 5 && client.queuedEvents() == 0; });
    EXPECT_EQ(Names(collector.Events()), (std::vector<std::string>{"first", "second", "third", "fourth", "fifth"}));
    EXPECT_EQ(collector.Batches(), (std::vector<std::size_t>{2, 2, 1}));

    client.LogEvent("flushed");
    // The post asked for here completes over later frames, hence the wait.
    client.Flush();
    StepUntil([&] { return collector.Events().size() == 6; });
}

TEST_F(AnalyticsClientTest, UnreachableEndpointKeepsOnlyTheNewestEventsUpToTheBound) {
    const std::string closed = "http://127.0.0.1:" + std::to_string(test::HttpRawServer::ClosedPort()) + "/collect";
    AnalyticsClient& client = Client(closed, 2, 5);
    for (int i = 0; i < 4; ++i) client.LogEvent("early_" + std::to_string(i));
    // Waiting for the failure first shows that the four early events are back in the queue before
    // more arrive.
    StepUntil([&] { return Logged("was not delivered"); });
    for (int i = 0; i < 4; ++i) client.LogEvent("late_" + std::to_string(i));
    EXPECT_EQ(client.queuedEvents(), 5u);
    // Four early and four late events make 8 against a bound of 5, so 3 are dropped. The first
    // late one still fits; each of the other three pushes out one old event, which is why the log
    // line speaks of 1.
    EXPECT_EQ(client.droppedEvents(), 3u);
    EXPECT_TRUE(Logged("Analytics: queue full, dropped the 1 oldest unsent events"));
    EXPECT_EQ(FileLines().size(), 8u);  // the file keeps everything
}

TEST_F(AnalyticsClientTest, EventFileIsMovedAsideOnceItGrowsPastItsBound) {
    AnalyticsClient::Settings settings;
    settings.folder = folder.Path().string();
    settings.maxFileBytes = 200;
    settings.clock = clock;
    // Without a world this client gets no frames, so both files must come from LogEvent alone.
    AnalyticsClient client(settings);
    // One compact line takes about 49 bytes, so ten come to about 490 and must cross the 200-byte
    // bound.
    for (int i = 0; i < 10; ++i) client.LogEvent("event_" + std::to_string(i));
    const auto older = FileLines(std::string(AnalyticsClient::kFileName) + ".1");
    const auto current = FileLines();
    EXPECT_FALSE(older.empty());
    EXPECT_FALSE(current.empty());
    // The extra 80 bytes leave room for one line that carries the file past its bound.
    EXPECT_LT(std::filesystem::file_size(folder.Path() / AnalyticsClient::kFileName), 200u + 80u);
    EXPECT_EQ(Names(current).back(), "event_9");
}

// Idle frames may pass the client by until a batch is due: a full one at once, a partial one
// at the end of the interval; without an endpoint it never has anything to do in a frame.
TEST_F(AnalyticsClientTest, RestsUntilABatchIsDue) {
    // Infinity as a wake time means that nothing is ever due.
    constexpr double kNever = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::string endpoint;
        int events;
        bool quiescent;
        double wakeAt;  // real time
    };
    const Case cases[] = {
        {"no endpoint", "", 3, true, kNever},
        {"an endpoint, nothing queued", "http://127.0.0.1:9/collect", 0, true, kNever},
        {"a partial batch", "http://127.0.0.1:9/collect", 1, true, 10},
        {"a full batch", "http://127.0.0.1:9/collect", 2, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case starts at time zero, so a wake time of 10 is exactly the
        // flush interval. No frame is stepped before the checks.
        World own;
        own.AddSystem<HttpDispatchSystem>(http);
        AnalyticsClient::Settings settings;
        settings.folder = folder.Path().string();
        settings.endpoint = c.endpoint;
        settings.batchSize = 2;
        settings.flushIntervalSeconds = 10;
        settings.clock = clock;
        AnalyticsClient& client = own.AddSystem<AnalyticsClient>(settings);
        for (int i = 0; i < c.events; ++i) client.LogEvent("event_" + std::to_string(i));
        // With a batch size of 2, one event may wait for the interval, while two need the very
        // next frame and make the client not quiescent. The full batch still reports 10 as its
        // wake time.
        EXPECT_EQ(client.Quiescent(), c.quiescent);
        WakeTimes wake;
        client.AddWakeTimes(wake);
        EXPECT_EQ(wake.realTime, c.wakeAt);
    }
}

}  // namespace
}  // namespace deadeye
