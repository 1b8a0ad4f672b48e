// The completion queue every client shares, seen through the offline client, and the form encoding.
#include <gtest/gtest.h>

#include <thread>

#include "platform/http/NullHttpClient.h"

namespace deadeye {
namespace {

// Sends requests through a client without a network and checks when, where and how often their
// completions run. Send only queues a completion; DeliverCompletions runs the queued ones on the
// calling thread and returns how many ran, leaving out cancelled ones. SendAndWait bypasses that
// queue and hands its result straight back. The last test checks the form encoding by itself, byte
// for byte.
TEST(HttpClient, OfflineClientFailsAsNetworkErrorOnlyWhenCompletionsAreDelivered) {
    NullHttpClient client;
    std::vector<HttpResult> results;
    client.Send(HttpRequest::Get("http://127.0.0.1:9/x"), [&](const HttpResult& result) { results.push_back(result); });
    EXPECT_TRUE(results.empty());
    // A zero wait succeeds because the offline client has its failure ready as soon as Send
    // returns.
    EXPECT_TRUE(client.WaitForCompletions(std::chrono::milliseconds(0)));
    EXPECT_EQ(client.DeliverCompletions(), 1u);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].error, HttpError::Network);
    EXPECT_EQ(results[0].status, 0);
    EXPECT_FALSE(results[0].errorText.empty());
    EXPECT_EQ(client.DeliverCompletions(), 0u);

    const HttpResult direct = client.SendAndWait(HttpRequest::PostForm("https://127.0.0.1:9/x", {}));
    EXPECT_EQ(direct.error, HttpError::Network);
    EXPECT_EQ(client.DeliverCompletions(), 0u);
}

TEST(HttpClient, CompletionsRunInFinishingOrderOnTheDeliveringThread) {
    NullHttpClient client;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    for (int i = 0; i < 5; ++i) {
        // The index is captured by value because the completion runs after the loop variable is
        // gone.
        client.Send(HttpRequest::Get("http://127.0.0.1:9/" + std::to_string(i)), [&, i](const HttpResult&) {
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    }
    // Delivering on a second thread tells the delivering thread from the sending one; the join
    // makes both vectors ready to read here.
    std::thread deliverer([&] { client.DeliverCompletions(); });
    deliverer.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    for (const auto& thread : threads) EXPECT_NE(thread, std::this_thread::get_id());
}

TEST(HttpClient, CancelledCompletionNeverRunsEvenWhenCancelledByAnEarlierCompletion) {
    NullHttpClient client;
    std::vector<std::string> ran;
    const auto before = client.Send(HttpRequest::Get("http://a.invalid/"), [&](const HttpResult&) { ran.push_back("a"); });
    // Captured by reference: it is still 0 when b is sent, and holds c's id by the time b runs and
    // cancels it.
    HttpClient::RequestId later = 0;
    client.Send(HttpRequest::Get("http://b.invalid/"), [&](const HttpResult&) {
        ran.push_back("b");
        client.Cancel(later);
    });
    later = client.Send(HttpRequest::Get("http://c.invalid/"), [&](const HttpResult&) { ran.push_back("c"); });
    client.Cancel(before);
    EXPECT_EQ(client.DeliverCompletions(), 1u);
    EXPECT_EQ(ran, std::vector<std::string>{"b"});
}

// A completion that sends again must not make one delivery call run forever.
TEST(HttpClient, RequestsSentFromACompletionWaitForTheNextDelivery) {
    NullHttpClient client;
    int rounds = 0;
    // Captures itself by reference so each round can send the next. The third round sends nothing,
    // so the deliveries count 1, 1, 1 and then 0.
    std::function<void(const HttpResult&)> again = [&](const HttpResult&) {
        if (++rounds < 3) client.Send(HttpRequest::Get("http://a.invalid/"), again);
    };
    client.Send(HttpRequest::Get("http://a.invalid/"), again);
    EXPECT_EQ(client.DeliverCompletions(), 1u);
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(client.DeliverCompletions(), 1u);
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(client.DeliverCompletions(), 1u);
    EXPECT_EQ(client.DeliverCompletions(), 0u);
    EXPECT_EQ(rounds, 3);
}

// A completion may hold the last reference to its client (a service going away with it): the
// client then ends inside delivery, and the completions still queued are dropped with it.
TEST(HttpClient, CompletionThatDropsTheLastReferenceEndsDeliveryCleanly) {
    for (const bool releasedWhileRunning : {true, false}) {
        SCOPED_TRACE(releasedWhileRunning ? "released while it runs" : "released when it is discarded");
        auto client = std::make_shared<NullHttpClient>();
        // A plain reference, as the shared pointer is given up before delivery; from then on the
        // queued completion's copy alone keeps the client alive.
        HttpClient& delivering = *client;
        bool laterRan = false;
        // mutable lets the completion release its own copy; in the other round the copy goes when
        // the completion itself is destroyed.
        client->Send(HttpRequest::Get("http://a.invalid/"), [keep = client, releasedWhileRunning](const HttpResult&) mutable {
            if (releasedWhileRunning) keep.reset();
        });
        client->Send(HttpRequest::Get("http://b.invalid/"), [&](const HttpResult&) { laterRan = true; });
        client.reset();
        EXPECT_EQ(delivering.DeliverCompletions(), 1u);
        EXPECT_FALSE(laterRan);
    }
}

TEST(HttpRequest, FormEncodingEscapesEverythingButUnreservedBytes) {
    // A space becomes a plus, the two bytes of a non-ASCII letter are escaped one by one, and
    // repeated names stay separate and in order. The text with a NUL needs its length of 3 given,
    // or it would end at "a".
    const std::vector<std::pair<HttpFields, std::string>> cases = {
        {{}, ""},
        {{{"a", "1"}}, "a=1"},
        {{{"a", ""}, {"b", "2"}}, "a=&b=2"},
        {{{"name", "a b"}}, "name=a+b"},
        {{{"k&=", "v&=+%#?/"}}, "k%26%3D=v%26%3D%2B%25%23%3F%2F"},
        {{{"safe", "AZaz09*-._"}}, "safe=AZaz09*-._"},
        {{{"tilde", "~"}}, "tilde=%7E"},
        {{{"u", "\xC3\xBC"}}, "u=%C3%BC"},
        {{{"line", "a\r\nb"}}, "line=a%0D%0Ab"},
        {{{"nul", std::string("a\0b", 3)}}, "nul=a%00b"},
        {{{"x", "1"}, {"x", "2"}}, "x=1&x=2"},
    };
    for (const auto& [fields, encoded] : cases) EXPECT_EQ(HttpRequest::EncodeForm(fields), encoded);

    const HttpRequest form = HttpRequest::PostForm("http://host/", {{"a", "b c"}});
    EXPECT_EQ(form.method, HttpMethod::Post);
    EXPECT_EQ(form.body, "a=b+c");
    EXPECT_EQ(form.headers, (HttpFields{{"Content-Type", "application/x-www-form-urlencoded"}}));
}

}  // namespace
}  // namespace deadeye
