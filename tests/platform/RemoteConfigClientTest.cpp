// The remote configuration client against local servers: defaults while offline, fetch and
// activate, throttling by the client and by the server, hostile replies that leave the values in
// force, cached fetches, joined and cancelled fetches, and value conversions.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "HttpRawServer.h"
#include "HttpTestServer.h"
#include "platform/backends/CurlHttpTransport.h"
#include "platform/http/HttpDispatchSystem.h"
#include "platform/services/ManualCalendarClock.h"
#include "platform/services/remoteconfig/RemoteConfigClient.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

using std::chrono::seconds;

// Drives the configuration client through real HTTP against servers inside the test, while the
// calendar clock moves only when a test advances it. A test sets the scripted reply, starts a
// fetch and steps frames until the completion runs, then checks the outcome, the fetch info and
// the values. Fetched values stay aside until Activate, so many tests check the values before or
// after that call. The reply's request count shows whether a fetch reached the server or was
// answered by the client itself.
const CalendarClock::TimePoint kStart = CalendarClock::FromUnixSeconds(1772452800);

// A reply the raw server sends to every request until the test changes it.
class ScriptedReply {
public:
    // Head and body change under one lock, so a reply never pairs an old head with a new body. The
    // head must end with a line break, because Send appends its own header lines straight after
    // it.
    void Set(std::string head, std::string body) {
        std::lock_guard lock(mutex_);
        head_ = std::move(head);
        body_ = std::move(body);
    }
    void SetJson(std::string body) { Set("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n", std::move(body)); }
    void Send(int socket) {
        // Counted before the reply goes out, so the count already includes a request whose reply
        // the client has received.
        ++requests;
        std::string reply;
        {
            // Held only for the copy: a slow send must not block a test that is setting the next
            // reply.
            std::lock_guard lock(mutex_);
            // The length is taken from the body, 4 for "down", so a test cannot send a mismatched
            // one by accident. The empty line ends the headers.
            reply = head_ + "Content-Length: " + std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
        }
        test::HttpRawServer::SendAll(socket, reply);
    }
    std::atomic<int> requests{0};

private:
    std::mutex mutex_;
    std::string head_, body_;
};

class RemoteConfigClientTest : public test::TestWorld {
protected:
    // The dispatcher is added here, so it is already in the world when Client() adds the
    // configuration client.
    RemoteConfigClientTest() { world.AddSystem<HttpDispatchSystem>(http); }

    // An interval of zero switches off the client's own throttle, which leaves the server's as the
    // only one a test can meet.
    RemoteConfigClient& Client(std::string url, seconds interval = seconds(3600)) {
        RemoteConfigClient::Settings settings;
        settings.url = std::move(url);
        settings.minimumFetchInterval = interval;
        settings.clock = clock;
        // Small enough for a test body of some 5000 characters to go over it.
        settings.limits.maxReplyBytes = 4096;
        RemoteConfigClient& client = world.AddSystem<RemoteConfigClient>(settings);
        client.SetDefaults({{"AdDelay", 40}, {"MainMenuByPassToggle", true}});
        return client;
    }

    // Fetches with a cache age of zero and runs frames until the completion has run.
    FetchTaskState FetchNow(RemoteConfigClient& client) {
        std::optional<FetchTaskState> outcome;
        client.Fetch(seconds(0), [&](FetchTaskState state) { outcome = state; });
        // Bounded at 1000 frames with a wait of up to 10 ms each, so a lost completion fails the
        // test and does not hang it. A fetch that sends no request still needs the Step to report.
        for (int frame = 0; frame < 1000 && !outcome; ++frame) {
            http->WaitForCompletions(std::chrono::milliseconds(10));
            Step();
        }
        EXPECT_TRUE(outcome.has_value());
        // No caller expects Cancelled from here, so a fetch that never finished also fails the
        // caller's own check.
        return outcome.value_or(FetchTaskState::Cancelled);
    }

    static void ExpectDefaults(const RemoteConfigClient& client) {
        EXPECT_EQ(client.GetValue("AdDelay").AsDouble(), 40.0);
        // The source is checked too, because a remote value of 40 would read the same.
        EXPECT_EQ(client.GetValue("AdDelay").source(), ConfigValueSource::Default);
        EXPECT_TRUE(client.GetValue("MainMenuByPassToggle").AsBool());
    }

    std::shared_ptr<CurlHttpTransport> http = std::make_shared<CurlHttpTransport>();
    std::shared_ptr<ManualCalendarClock> clock = std::make_shared<ManualCalendarClock>(kStart);
    ScriptedReply reply;
    // Declared last, so the handler's reply exists before the server starts and until after the
    // server is gone.
    test::HttpRawServer server{[this](int socket) { reply.Send(socket); }};
};

TEST_F(RemoteConfigClientTest, WithoutAnAddressTheFetchFailsInTheNextFrameAndDefaultsHold) {
    RemoteConfigClient& client = Client("");
    std::optional<FetchTaskState> outcome;
    client.Fetch(seconds(0), [&](FetchTaskState state) { outcome = state; });
    // The info already shows the failure, but the callback waits for the next frame: it is not run
    // from inside Fetch.
    EXPECT_FALSE(outcome.has_value());
    EXPECT_EQ(client.info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(client.info().lastFetchFailureReason, FetchFailureReason::Error);
    Step();
    EXPECT_EQ(outcome, FetchTaskState::Faulted);
    ExpectDefaults(client);
    // Nothing was fetched, so there is nothing to activate.
    EXPECT_FALSE(client.Activate());
    // A key with neither a remote value nor a default reads as empty text from the static source.
    EXPECT_EQ(client.GetValue("Unknown").source(), ConfigValueSource::Static);
    EXPECT_EQ(client.GetValue("Unknown").AsString(), "");
}

TEST_F(RemoteConfigClientTest, FetchedValuesTakeEffectOnlyWhenActivated) {
    RemoteConfigClient& client = Client(server.Url());
    EXPECT_EQ(client.info().lastFetchStatus, LastFetchStatus::NoFetchYet);
    reply.SetJson(R"({"AdDelay": 15, "MainMenuByPassToggle": false, "Message": "hi", "Ratio": 0.25})");
    EXPECT_EQ(FetchNow(client), FetchTaskState::Completed);
    EXPECT_EQ(client.info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(client.info().lastFetchFailureReason, FetchFailureReason::None);
    EXPECT_EQ(client.info().fetchTime, kStart);
    // The fetch has succeeded, yet reads still give the defaults until Activate.
    ExpectDefaults(client);

    EXPECT_TRUE(client.Activate());
    // The fetched set was used up by the first call, so the second has nothing new to apply.
    EXPECT_FALSE(client.Activate());
    EXPECT_EQ(client.GetValue("AdDelay").AsDouble(), 15.0);
    EXPECT_EQ(client.GetValue("AdDelay").AsLong(), 15);
    EXPECT_EQ(client.GetValue("AdDelay").source(), ConfigValueSource::Remote);
    EXPECT_FALSE(client.GetValue("MainMenuByPassToggle").AsBool());
    EXPECT_EQ(client.GetValue("Message").AsString(), "hi");
    EXPECT_EQ(client.GetValue("Ratio").AsDouble(), 0.25);
    // Remote keys and defaults are merged: two keys are in both sets and are listed once.
    EXPECT_EQ(client.Keys(), (std::vector<std::string>{"AdDelay", "MainMenuByPassToggle", "Message", "Ratio"}));
}

TEST_F(RemoteConfigClientTest, FetchTooSoonAfterTheLastIsThrottledAndKeepsTheDefaults) {
    RemoteConfigClient& client = Client(server.Url(), seconds(600));
    reply.Set("HTTP/1.1 500 Internal Server Error\r\n", "down");
    // A failed fetch starts the interval as well, so the next one has to wait for it.
    EXPECT_EQ(FetchNow(client), FetchTaskState::Faulted);
    EXPECT_EQ(client.info().lastFetchFailureReason, FetchFailureReason::Error);

    reply.SetJson(R"({"AdDelay": 5})");
    // One second short of the 600.
    clock->Advance(seconds(599));
    EXPECT_EQ(FetchNow(client), FetchTaskState::Faulted);
    EXPECT_EQ(client.info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(client.info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(client.info().throttledEndTime, kStart + seconds(600));
    // Still the one request from before: the client refused the fetch without asking the server.
    EXPECT_EQ(reply.requests, 1);
    EXPECT_FALSE(client.Activate());
    ExpectDefaults(client);
    // The clock started at 12:00:00, and 600 seconds later is 12:10:00.
    EXPECT_TRUE(Logged("RemoteConfig: fetch throttled until 2026-03-02T12:10:00Z"));

    // Exactly 600 seconds now: the wait is over at its end time, not a second after it.
    clock->Advance(seconds(1));
    EXPECT_EQ(FetchNow(client), FetchTaskState::Completed);
    EXPECT_TRUE(client.Activate());
    EXPECT_EQ(client.GetValue("AdDelay").AsDouble(), 5.0);
}

TEST_F(RemoteConfigClientTest, ServerThrottleHonoursRetryAfter) {
    // With no interval of its own, the client can be held back only by the server's Retry-After.
    RemoteConfigClient& client = Client(server.Url(), seconds(0));
    reply.Set("HTTP/1.1 429 Too Many Requests\r\nRetry-After: 120\r\n", "");
    EXPECT_EQ(FetchNow(client), FetchTaskState::Faulted);
    EXPECT_EQ(client.info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(client.info().throttledEndTime, kStart + seconds(120));
    ExpectDefaults(client);

    reply.SetJson(R"({"AdDelay": 7})");
    clock->Advance(seconds(119));
    EXPECT_EQ(FetchNow(client), FetchTaskState::Faulted);
    // The good reply was ready, but during the wait the client does not ask for it.
    EXPECT_EQ(reply.requests, 1);
    clock->Advance(seconds(1));
    EXPECT_EQ(FetchNow(client), FetchTaskState::Completed);
}

TEST_F(RemoteConfigClientTest, RetryAfterBeyondADayIsADay) {
    // Two days are cut to one. The second number is too large for a 64-bit integer and must still
    // count as a long wait, not wrap round or be ignored. One second under a day is kept as it is.
    const std::vector<std::pair<const char*, seconds>> retryAfter = {
        {"172800", seconds(86400)},
        {"99999999999999999999999999", seconds(86400)},
        {"86399", seconds(86399)},
    };
    RemoteConfigClient& client = Client(server.Url(), seconds(0));
    for (const auto& [header, wait] : retryAfter) {
        SCOPED_TRACE(header);
        // Longer than the longest wait, so the throttle of the case before has run out.
        clock->Advance(seconds(2 * 86400));
        reply.Set(std::string("HTTP/1.1 429 Too Many Requests\r\nRetry-After: ") + header + "\r\n", "");
        EXPECT_EQ(FetchNow(client), FetchTaskState::Faulted);
        EXPECT_EQ(client.info().throttledEndTime, clock->Now() + wait);
    }
}

TEST_F(RemoteConfigClientTest, AClockSetBackWaitsNoLongerThanTheThrottleFromNow) {
    const std::vector<std::pair<const char*, std::string>> throttles = {
        {"the client's own interval", "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"},
        {"the server's Retry-After", "HTTP/1.1 429 Too Many Requests\r\nRetry-After: 86400\r\n"},
    };
    // The interval of 3600 serves the first case. In the second the server asks for a whole day.
    RemoteConfigClient& client = Client(server.Url(), seconds(3600));
    for (const auto& [what, head] : throttles) {
        SCOPED_TRACE(what);
        clock->Advance(seconds(3 * 86400));
        reply.Set(head, R"({"AdDelay": 9})");
        // The outcome is not checked because it differs: the first case completes and the second
        // is throttled by the server. Both leave a wait behind.
        FetchNow(client);
        const int requests = reply.requests;
        // The stored end of the wait now lies about a year ahead. The fetch below must still be
        // throttled, but must not stay so for that year.
        clock->Advance(-seconds(365 * 86400));
        reply.SetJson(R"({"AdDelay": 9})");
        EXPECT_EQ(FetchNow(client), FetchTaskState::Faulted);
        EXPECT_EQ(client.info().lastFetchFailureReason, FetchFailureReason::Throttled);
        // One day covers both waits, 3600 and 86400 seconds, when counted from the clock as it now
        // stands.
        clock->Advance(seconds(86400));
        EXPECT_EQ(FetchNow(client), FetchTaskState::Completed);
        // One more request in all, so the throttled try sent none.
        EXPECT_EQ(reply.requests, requests + 1);
        // Undoes the jump back, so the next case starts later than any time seen so far.
        clock->Advance(seconds(365 * 86400));
    }
}

TEST_F(RemoteConfigClientTest, HostileRepliesLeaveTheValuesInForceAndAreLogged) {
    // Where a body names a usable AdDelay it is 0 or 5, so taking even part of a bad reply would
    // show against the 25 in force. With a repeated key, a parser that keeps the last value would
    // see 5 and miss the null before it.
    const std::vector<std::pair<const char*, std::string>> replies = {
        {"not JSON", "AdDelay=0"},
        {"truncated JSON", R"({"AdDelay": 0)"},
        {"an array", R"([{"AdDelay": 0}])"},
        {"a bare string", R"("AdDelay")"},
        {"a nested object", R"({"AdDelay": 0, "extra": {"a": 1}})"},
        {"a nested array", R"({"AdDelay": [0]})"},
        {"a null value", R"({"AdDelay": null})"},
        {"an empty key", R"({"": "x", "AdDelay": 0})"},
        {"a repeated key", R"({"AdDelay": 0, "AdDelay": 5})"},
        {"a repeated key hiding a bad member", R"({"AdDelay": null, "AdDelay": 5})"},
        {"invalid UTF-8", "{\"AdDelay\": \"\xff\xfe\"}"},
        {"over the size limit", R"({"AdDelay": 0, "pad": ")" + std::string(5000, 'p') + "\"}"},
        {"deep nesting", std::string(2000, '[') + std::string(2000, ']')},
    };
    RemoteConfigClient& client = Client(server.Url(), seconds(0));
    // 25 differs from the default of 40, so a client that fell back to its defaults after a bad
    // reply would be caught too.
    reply.SetJson(R"({"AdDelay": 25})");
    ASSERT_EQ(FetchNow(client), FetchTaskState::Completed);
    ASSERT_TRUE(client.Activate());

    for (const auto& [what, body] : replies) {
        SCOPED_TRACE(what);
        Log::BeginCapture();
        reply.SetJson(body);
        EXPECT_EQ(FetchNow(client), FetchTaskState::Faulted);
        EXPECT_EQ(client.info().lastFetchFailureReason, FetchFailureReason::Error);
        EXPECT_FALSE(client.Activate());
        EXPECT_EQ(client.GetValue("AdDelay").AsDouble(), 25.0);
        // The accepted reply did not name this key, so it still reads its default.
        EXPECT_TRUE(client.GetValue("MainMenuByPassToggle").AsBool());
        EXPECT_TRUE(Logged("RemoteConfig: reply rejected, the values in force stay"));
    }
}

TEST_F(RemoteConfigClientTest, ReplyOverTheTransportCapIsAnErrorToo) {
    test::HttpTestServer big;
    // Far over the 4096 that Client() allows. The failure has to look the same to the caller as
    // any other bad reply.
    RemoteConfigClient& client = Client(big.Url("/sized/2000000"), seconds(0));
    EXPECT_EQ(FetchNow(client), FetchTaskState::Faulted);
    EXPECT_EQ(client.info().lastFetchFailureReason, FetchFailureReason::Error);
    ExpectDefaults(client);
}

TEST_F(RemoteConfigClientTest, FreshEnoughValuesAreReusedAndConcurrentFetchesShareOneRequest) {
    RemoteConfigClient& client = Client(server.Url(), seconds(0));
    reply.SetJson(R"({"AdDelay": 1})");
    std::vector<FetchTaskState> outcomes;
    client.Fetch(seconds(0), [&](FetchTaskState s) { outcomes.push_back(s); });
    // Started before the first has finished, so it joins that request. Both callbacks run, and the
    // server sees one request.
    client.Fetch(seconds(0), [&](FetchTaskState s) { outcomes.push_back(s); });
    EXPECT_EQ(client.info().lastFetchStatus, LastFetchStatus::Pending);
    for (int frame = 0; frame < 1000 && outcomes.size() < 2; ++frame) {
        http->WaitForCompletions(std::chrono::milliseconds(10));
        Step();
    }
    EXPECT_EQ(outcomes, (std::vector<FetchTaskState>(2, FetchTaskState::Completed)));
    EXPECT_EQ(reply.requests, 1);

    clock->Advance(seconds(30));
    std::optional<FetchTaskState> cached;
    // The values are 30 seconds old and the caller accepts 60, so the fetch completes without a
    // request and fetchTime stays at the first fetch.
    client.Fetch(seconds(60), [&](FetchTaskState s) { cached = s; });
    Step();
    EXPECT_EQ(cached, FetchTaskState::Completed);
    EXPECT_EQ(reply.requests, 1);
    EXPECT_EQ(client.info().fetchTime, kStart);
}

TEST_F(RemoteConfigClientTest, CancelledFetchReportsCancelledAndIgnoresTheLateReply) {
    test::HttpTestServer slow;
    RemoteConfigClient& client = Client(slow.Url("/drip"), seconds(0));
    std::optional<FetchTaskState> outcome;
    client.Fetch(seconds(0), [&](FetchTaskState s) { outcome = s; });
    // Lets a frame pass with the request under way before it is cancelled.
    Step();
    client.CancelFetch();
    // The cancelled callback, like the others, arrives with a frame.
    Step();
    EXPECT_EQ(outcome, FetchTaskState::Cancelled);
    EXPECT_EQ(client.info().lastFetchStatus, LastFetchStatus::Failure);
    ExpectDefaults(client);
}

TEST(ConfigValue, ReadsTextAsTheRequestedType) {
    struct Case {
        const char* text;
        bool asBool;
        long long asLong;
        double asDouble;
    };
    // True, yes, on and 1 read as true, with "TRUE" showing that case does not matter; other text
    // is false, even "40". A number must fill the whole text apart from outer spaces, so "12abc"
    // gives 0. AsLong drops the fraction of 40.7 and gives 0 for 1e30, which is beyond its range,
    // while AsDouble keeps both. Text for NaN or infinity gives 0.
    const std::vector<Case> cases = {
        {"true", true, 0, 0},   {"TRUE", true, 0, 0},   {"1", true, 1, 1},        {"yes", true, 0, 0},
        {"on", true, 0, 0},     {"false", false, 0, 0}, {"0", false, 0, 0},       {"", false, 0, 0},
        {"maybe", false, 0, 0}, {"40", false, 40, 40},  {" 40 ", false, 40, 40},  {"40.7", false, 40, 40.7},
        {"-3", false, -3, -3},  {"1e30", false, 0, 1e30}, {"nan", false, 0, 0},    {"inf", false, 0, 0},
        {"12abc", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ConfigValue value(c.text);
        EXPECT_EQ(value.AsBool(), c.asBool);
        EXPECT_EQ(value.AsLong(), c.asLong);
        EXPECT_DOUBLE_EQ(value.AsDouble(), c.asDouble);
    }
    EXPECT_EQ(ConfigValue(40).AsString(), "40");
    EXPECT_EQ(ConfigValue(true).AsString(), "true");
    // Compared exactly, so a double must come back with no digits lost.
    EXPECT_EQ(ConfigValue(0.1).AsDouble(), 0.1);
}

}  // namespace
}  // namespace deadeye
