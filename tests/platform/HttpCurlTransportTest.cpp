// The libcurl client against local servers: ordinary exchanges, refused requests, and hostile replies.
#include "platform/backends/CurlHttpTransport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "HttpRawServer.h"
#include "HttpTestServer.h"

namespace deadeye {
namespace {

using test::HttpRawServer;
using test::HttpTestServer;

// Runs the libcurl client against servers the tests start themselves and checks the result each
// exchange ends in. HttpTestServer answers fixed routes, such as an echo of what arrived, while
// HttpRawServer hands a socket to the test so that it can send broken replies byte by byte. Where
// only the outcome matters, tests use SendAndWait and look at the error kind, status and body; the
// ones about threading use Send and collect completions with DeliverCompletions. The size, hostile
// and bodyless groups are tables, each run by one parameterized test with a server and client of
// its own.
constexpr std::size_t kSmallBodyLimit = 64 << 10;
constexpr std::size_t kDefaultBodyLimit = 1 << 20;

class HttpCurlTransportTest : public testing::Test {
protected:
    // Declared before the client, so it is destroyed after it: a server would otherwise wait for
    // the client's idle connection.
    HttpTestServer server_;
    CurlHttpTransport client_;
};

TEST_F(HttpCurlTransportTest, GetReturnsStatusBodyAndHeaders) {
    const HttpResult result = client_.SendAndWait(HttpRequest::Get(server_.Url("/hello")));
    EXPECT_EQ(result.error, HttpError::None) << result.errorText;
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "hello");
    // Looked up in another case than the reply may use, since header names ignore case; a header
    // that is not there gives nullopt rather than an empty string.
    EXPECT_EQ(result.Header("x-reply"), "yes");
    EXPECT_EQ(result.Header("CONTENT-TYPE"), "text/plain");
    EXPECT_EQ(result.Header("X-Absent"), std::nullopt);
}

TEST_F(HttpCurlTransportTest, FormPostArrivesAsFormFields) {
    // The first value holds the characters that separate form fields and the last is empty; both
    // must come out of the server's parser unchanged.
    const HttpFields fields = {{"name", "a b&c=d"}, {"u", "\xC3\xBC"}, {"empty", ""}};
    const HttpResult result = client_.SendAndWait(HttpRequest::PostForm(server_.Url("/echo"), fields));
    ASSERT_TRUE(result.Ok()) << result.errorText;
    const auto echo = nlohmann::json::parse(result.body);
    EXPECT_EQ(echo["method"], "POST");
    EXPECT_EQ(echo["contentType"], "application/x-www-form-urlencoded");
    EXPECT_EQ(echo["params"], (nlohmann::json{{"name", "a b&c=d"}, {"u", "\xC3\xBC"}, {"empty", ""}}));
}

TEST_F(HttpCurlTransportTest, EmptyFormPostSendsAnEmptyBody) {
    const HttpResult result = client_.SendAndWait(HttpRequest::PostForm(server_.Url("/echo"), {}));
    ASSERT_TRUE(result.Ok()) << result.errorText;
    const auto echo = nlohmann::json::parse(result.body);
    EXPECT_EQ(echo["method"], "POST");
    EXPECT_EQ(echo["body"], "");
}

TEST_F(HttpCurlTransportTest, EachMethodSendsItsHeadersAndItsBodyWhole) {
    // The length is given because the text holds a NUL; without it the body would stop after
    // "binary".
    const std::string body("binary\0body", 11);
    for (HttpMethod method : {HttpMethod::Get, HttpMethod::Post, HttpMethod::Put, HttpMethod::Delete}) {
        SCOPED_TRACE(std::string(HttpMethodName(method)));
        HttpRequest request = HttpRequest::Get(server_.Url("/echo"));
        request.method = method;
        request.headers = {{"X-Custom", "value: with colon"}, {"Content-Type", "application/octet-stream"}};
        // A GET carrying a body is refused before it is sent, so the GET round goes without one.
        if (method != HttpMethod::Get) request.body = body;
        const HttpResult result = client_.SendAndWait(request);
        ASSERT_TRUE(result.Ok()) << result.errorText;
        const auto echo = nlohmann::json::parse(result.body);
        EXPECT_EQ(echo["method"], HttpMethodName(method));
        EXPECT_EQ(echo["custom"], "value: with colon");
        EXPECT_EQ(echo["body"], method == HttpMethod::Get ? "" : body);
    }
}

// Each header goes out as one line, as given; an empty value is sent as an empty header, also in
// place of one the client would add itself.
TEST(HttpCurlTransportHeaders, ArriveAsGivenEvenWhenEmpty) {
    // line is the full header line the server must see; absent is text that must not appear in the
    // head, and is left unchecked when empty.
    struct Case {
        std::pair<std::string, std::string> header;
        std::string line;
        std::string absent;
    };
    const std::vector<Case> cases = {{{"X-Custom", "value: with colon"}, "X-Custom: value: with colon", ""},
                                     {{"X-Custom", ""}, "X-Custom:", ""},
                                     {{"Accept", ""}, "Accept:", "Accept: */*"}};
    HttpRawServer server([](int socket) { HttpRawServer::SendAll(socket, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"); });
    CurlHttpTransport client;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].line);
        HttpRequest request = HttpRequest::Get(server.Url());
        request.headers = {cases[i].header};
        const HttpResult result = client.SendAndWait(request);
        ASSERT_TRUE(result.Ok()) << result.errorText;
        const std::vector<std::string> heads = server.RequestHeads();
        // The server keeps the head of each request it got, so request i is found at index i, and
        // a count other than i + 1 would mean a lost or repeated request.
        ASSERT_EQ(heads.size(), i + 1);
        // The line breaks on both sides make it a whole-line match: "X-Custom:" with a value
        // behind it would not pass for the empty header.
        EXPECT_NE(heads[i].find("\r\n" + cases[i].line + "\r\n"), std::string::npos) << heads[i];
        if (!cases[i].absent.empty()) {
            EXPECT_EQ(heads[i].find(cases[i].absent), std::string::npos) << heads[i];
        }
    }
}

TEST_F(HttpCurlTransportTest, StatusOutside2xxIsAnHttpErrorThatKeepsTheReply) {
    for (int status : {200, 201, 204, 400, 404, 500, 503}) {
        SCOPED_TRACE(status);
        const HttpResult result = client_.SendAndWait(HttpRequest::Get(server_.Url("/status/" + std::to_string(status))));
        EXPECT_EQ(result.status, status);
        EXPECT_EQ(result.error, status < 300 ? HttpError::None : HttpError::Http) << result.errorText;
        EXPECT_EQ(result.body, status == 204 ? "" : "status " + std::to_string(status));
    }
}

// Builds a URL that makes the server redirect to target. A field with an empty name encodes as
// "=%2Fecho" for "/echo", and substr(1) drops the equals sign, leaving just the escaped value.
std::string RedirectTo(const HttpTestServer& server, const std::string& target) {
    return server.Url("/redirect?to=" + HttpRequest::EncodeForm({{"", target}}).substr(1));
}

TEST_F(HttpCurlTransportTest, RedirectsAreFollowedOnlyWithinHttp) {
    const HttpResult followed = client_.SendAndWait(HttpRequest::Get(RedirectTo(server_, "/hello")));
    EXPECT_TRUE(followed.Ok()) << followed.errorText;
    EXPECT_EQ(followed.body, "hello");
    EXPECT_EQ(followed.Header("X-Reply"), "yes");

    // A target that would see any connection made to it.
    std::atomic<int> connections{0};
    HttpRawServer target([&](int) { ++connections; });
    // Host and port without the scheme, so the same listening server can be named in ftp and
    // gopher URLs.
    const std::string targetAuthority = target.Url().substr(std::string("http://").size());
    for (const std::string& url : {RedirectTo(server_, "file:///etc/hostname"),
                                   RedirectTo(server_, "ftp://" + targetAuthority),
                                   RedirectTo(server_, "gopher://" + targetAuthority),
                                   server_.Url("/redirect/loop")}) {
        SCOPED_TRACE(url);
        const HttpResult refused = client_.SendAndWait(HttpRequest::Get(url));
        // The first request was valid and did go out, so the refusal is a network error, not
        // InvalidRequest, and the redirect's own body is not passed on.
        EXPECT_EQ(refused.error, HttpError::Network) << refused.errorText;
        EXPECT_TRUE(refused.body.empty()) << refused.body;
    }
    EXPECT_EQ(connections, 0);
}

// Caller headers (keys, tokens) go only to the origin they were meant for; a redirect elsewhere
// carries just the ones that describe the body and the wanted reply. Methods change as browsers do.
TEST_F(HttpCurlTransportTest, RedirectsElsewhereDropTheCallersHeaders) {
    HttpTestServer other;
    // Ends before the second server, which would otherwise wait for the client's idle connection.
    CurlHttpTransport client;
    // Takes what follows the last colon, because the first one belongs to the scheme; an address
    // ending in "host:8080" gives "8080".
    const std::string port = server_.Url("").substr(server_.Url("").rfind(':') + 1);
    struct Case {
        std::string name;
        HttpMethod method;
        int status;
        std::string target;
        bool sameOrigin;
        HttpMethod arrivesAs;
    };
    // localhost with the server's own port reaches the same server under another host name, and
    // still counts as a different origin. For POST, 301 and 303 turn into GET while 307 and 308
    // keep method and body.
    const std::vector<Case> cases = {
        {"302 same origin", HttpMethod::Get, 302, server_.Url("/echo"), true, HttpMethod::Get},
        {"302 relative", HttpMethod::Get, 302, "/echo", true, HttpMethod::Get},
        {"302 other port", HttpMethod::Get, 302, other.Url("/echo"), false, HttpMethod::Get},
        {"302 other host", HttpMethod::Get, 302, "http://localhost:" + port + "/echo", false, HttpMethod::Get},
        {"301 POST becomes GET", HttpMethod::Post, 301, "/echo", true, HttpMethod::Get},
        {"303 POST becomes GET", HttpMethod::Post, 303, other.Url("/echo"), false, HttpMethod::Get},
        {"307 POST stays POST", HttpMethod::Post, 307, other.Url("/echo"), false, HttpMethod::Post},
        {"308 POST stays POST", HttpMethod::Post, 308, "/echo", true, HttpMethod::Post},
    };
    const HttpFields secrets = {{"X-Custom", "secret"}, {"X-Api-Key", "key"}, {"Authorization", "Bearer token"},
                                {"Cookie", "session=1"}};
    for (const Case& redirect : cases) {
        SCOPED_TRACE(redirect.name);
        // The target is escaped, so the status added behind it is read as a parameter of the
        // redirect route and not as part of the target.
        HttpRequest request = HttpRequest::Get(RedirectTo(server_, redirect.target) + "&status=" +
                                               std::to_string(redirect.status));
        request.method = redirect.method;
        request.headers = secrets;
        request.headers.emplace_back("Accept", "application/json");
        if (redirect.method == HttpMethod::Post) {
            request.headers.emplace_back("Content-Type", "application/json");
            request.body = R"({"score": 1})";
        }
        const HttpResult result = client.SendAndWait(request);
        ASSERT_TRUE(result.Ok()) << result.errorText;
        const auto echo = nlohmann::json::parse(result.body);
        EXPECT_EQ(echo["method"], HttpMethodName(redirect.arrivesAs));
        EXPECT_EQ(echo["headers"].value("Accept", ""), "application/json");
        // A POST that turns into a GET loses its body, and with it the Content-Type that described
        // it.
        const bool keepsBody = redirect.arrivesAs == HttpMethod::Post;
        EXPECT_EQ(echo["body"], keepsBody ? request.body : "");
        EXPECT_EQ(echo["contentType"], keepsBody ? "application/json" : "");
        // Checks presence both ways: on the same origin each of these must arrive, elsewhere none
        // may.
        for (const auto& [name, value] : secrets)
            EXPECT_EQ(echo["headers"].contains(name), redirect.sameOrigin) << name << " in " << echo["headers"].dump();
    }
}

// Refused requests never reach the network, so the server sees none of them.
TEST_F(HttpCurlTransportTest, MalformedRequestsAreRefusedBeforeSending) {
    const std::string hello = server_.Url("/hello");
    // Reusing the real server's address means that a malformed URL let through by mistake could
    // reach it and show up in the count at the end.
    const std::string authority = hello.substr(std::string("http://").size());
    std::vector<std::pair<std::string, HttpRequest>> cases;
    // Authority alone lacks a scheme. The last two hold a NUL: read as a C string, one would
    // shrink to the valid hello URL and the other to nothing, so the check must look at the full
    // length.
    const std::vector<std::string> badUrls = {"ftp://" + authority, "file:///etc/hostname", "gopher://" + authority,
                                              authority, "", "http://", "http://exa mple/",
                                              hello + std::string("\0/elsewhere", 11), std::string("\0", 1) + hello};
    for (const std::string& url : badUrls) {
        cases.emplace_back("url " + url, HttpRequest::Get(url));
    }
    const std::vector<std::pair<std::string, std::string>> badHeaders = {
        {"X-Split", "1\r\nX-Injected: 2"}, {"X-Split", "1\nX-Injected: 2"}, {"X-Nul", std::string("a\0b", 3)},
        {"Bad Name", "v"}, {"Bad:Name", "v"}, {"", "v"},
        // Framing is the client's: a caller's length or host would let a body pass as a second request.
        {"Content-Length", "0"}, {"content-length", "5"}, {"Transfer-Encoding", "chunked"},
        {"TRANSFER-ENCODING", "identity"}, {"Host", "elsewhere.invalid"}, {"host", ""}};
    for (const auto& header : badHeaders) {
        HttpRequest request = HttpRequest::Get(hello);
        request.headers.push_back(header);
        cases.emplace_back("header " + header.first, request);
    }
    HttpRequest getWithBody = HttpRequest::Get(hello);
    getWithBody.body = "x";
    cases.emplace_back("GET with a body", getWithBody);
    // Zero is refused like a negative timeout, although to libcurl itself a timeout of zero means
    // no limit.
    for (int timeoutMs : {0, -5}) {
        HttpRequest request = HttpRequest::Get(hello);
        request.timeout = std::chrono::milliseconds(timeoutMs);
        cases.emplace_back("timeout " + std::to_string(timeoutMs), request);
    }

    for (const auto& [name, request] : cases) {
        const HttpResult result = client_.SendAndWait(request);
        EXPECT_EQ(result.error, HttpError::InvalidRequest) << name << ": " << result.errorText;
        EXPECT_EQ(result.status, 0) << name;
    }
    EXPECT_EQ(server_.RequestsSeen(), 0);
}

TEST_F(HttpCurlTransportTest, ClosedPortIsANetworkError) {
    const int port = HttpRawServer::ClosedPort();
    const HttpResult result = client_.SendAndWait(HttpRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/"));
    EXPECT_EQ(result.error, HttpError::Network) << result.errorText;
    EXPECT_EQ(result.status, 0);
}

TEST_F(HttpCurlTransportTest, SlowDripEndsAsATimeoutWithNoBody) {
    HttpRequest request = HttpRequest::Get(server_.Url("/drip"));
    // The limit covers the whole transfer, not the gap between bytes: a reply that keeps trickling
    // in still ends after 300 ms, and what had arrived is dropped.
    request.timeout = std::chrono::milliseconds(300);
    const HttpResult result = client_.SendAndWait(request);
    EXPECT_EQ(result.error, HttpError::Timeout) << result.errorText;
    EXPECT_TRUE(result.body.empty());
}

// The frame loop collects results: nothing runs on the worker thread, nothing runs before delivery.
TEST_F(HttpCurlTransportTest, CompletionRunsOnlyInsideDeliverCompletions) {
    std::optional<HttpResult> received;
    std::thread::id ranOn;
    client_.Send(HttpRequest::Get(server_.Url("/hello")), [&](const HttpResult& result) {
        received = result;
        ranOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(client_.WaitForCompletions(std::chrono::seconds(30)));
    EXPECT_FALSE(received.has_value());
    EXPECT_EQ(client_.DeliverCompletions(), 1u);
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->body, "hello");
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(client_.DeliverCompletions(), 0u);
}

// A slow request does not hold up a quick one sent after it.
TEST_F(HttpCurlTransportTest, TransfersRunSideBySide) {
    std::vector<std::string> finished;
    HttpRequest slow = HttpRequest::Get(server_.Url("/drip"));
    // Long enough that the slow request cannot finish first by timing out.
    slow.timeout = std::chrono::seconds(30);
    client_.Send(slow, [&](const HttpResult&) { finished.push_back("slow"); });
    client_.Send(HttpRequest::Get(server_.Url("/hello")), [&](const HttpResult&) { finished.push_back("quick"); });
    // Returns once a first completion is queued, so only the quick one is delivered below while
    // the slow one is still running.
    ASSERT_TRUE(client_.WaitForCompletions(std::chrono::seconds(30)));
    client_.DeliverCompletions();
    EXPECT_EQ(finished, std::vector<std::string>{"quick"});
}

TEST_F(HttpCurlTransportTest, ShuttingDownWithATransferInFlightEndsItWithoutDeliveringIt) {
    bool ran = false;
    auto client = std::make_unique<CurlHttpTransport>();
    client->Send(HttpRequest::Get(server_.Url("/drip")), [&](const HttpResult&) { ran = true; });
    std::thread waiter;
    std::optional<HttpResult> waited;
    // SendAndWait blocks, so it needs its own thread; destroying the client has to wake it or the
    // join below would hang.
    waiter = std::thread([&] { waited = client->SendAndWait(HttpRequest::Get(server_.Url("/drip"))); });
    // Waits at most 2000 times 5 ms, ten seconds, until the server has seen both requests, so that
    // both are really in flight when the client goes.
    for (int wait = 0; wait < 2000 && server_.RequestsSeen() < 2; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(server_.RequestsSeen(), 2);
    client.reset();
    waiter.join();
    // The two kinds of caller end differently: a queued completion is dropped, while a blocked one
    // gets a Network error.
    EXPECT_FALSE(ran);
    ASSERT_TRUE(waited.has_value());
    EXPECT_EQ(waited->error, HttpError::Network) << waited->errorText;
}

// route and bytes join into the path, as in "/sized/65536"; expected is None only when bytes stays
// within limit.
struct SizeCase {
    const char* name;
    std::size_t limit;
    const char* route;
    std::size_t bytes;
    HttpError expected;
};

class HttpReplySizeTest : public testing::TestWithParam<SizeCase> {};

// Replies up to the limit arrive whole; one byte more is an error and none of it is kept, whether
// the length was declared up front or the body just kept coming.
TEST_P(HttpReplySizeTest, ReplyOverTheLimitIsCutOffWithAnError) {
    const SizeCase& size = GetParam();
    HttpTestServer server;
    CurlHttpTransport::Options options;
    options.maxBodyBytes = size.limit;
    CurlHttpTransport client(options);
    const HttpResult result = client.SendAndWait(HttpRequest::Get(server.Url(size.route + std::to_string(size.bytes))));
    EXPECT_EQ(result.error, size.expected) << result.errorText;
    EXPECT_EQ(result.body.size(), size.expected == HttpError::None ? size.bytes : 0u);
}

// The small-limit pairs differ by one byte, 65536 against 65537, to pin down that the limit itself
// is still allowed. The last function makes the name part of the test's name, so names must be
// unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpReplySizeTest,
    testing::Values(SizeCase{"DeclaredAtLimit", kSmallBodyLimit, "/sized/", kSmallBodyLimit, HttpError::None},
                    SizeCase{"DeclaredOverLimit", kSmallBodyLimit, "/sized/", kSmallBodyLimit + 1, HttpError::TooLarge},
                    SizeCase{"StreamedAtLimit", kSmallBodyLimit, "/chunked/", kSmallBodyLimit, HttpError::None},
                    SizeCase{"StreamedOverLimit", kSmallBodyLimit, "/chunked/", kSmallBodyLimit + 1, HttpError::TooLarge},
                    SizeCase{"DefaultLimitAccepted", kDefaultBodyLimit, "/chunked/", kDefaultBodyLimit, HttpError::None},
                    SizeCase{"DefaultLimitExceeded", kDefaultBodyLimit, "/chunked/", 4 * kDefaultBodyLimit,
                             HttpError::TooLarge}),
    [](const testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

// reply is a plain function pointer, so a case's lambda cannot capture anything and gets by with
// the socket alone.
struct HostileCase {
    const char* name;
    void (*reply)(int socket);
    HttpError expected;
};

class HttpHostileReplyTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HttpHostileReplyTest, EndsAsAnErrorWithNoBody) {
    HttpRawServer server(GetParam().reply);
    CurlHttpTransport client;
    HttpRequest request = HttpRequest::Get(server.Url());
    // Bounds a stalled exchange; since no case expects Timeout, a client that merely waited would
    // fail the test.
    request.timeout = std::chrono::seconds(10);
    const HttpResult result = client.SendAndWait(request);
    EXPECT_EQ(result.error, GetParam().expected) << result.errorText;
    EXPECT_TRUE(result.body.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HttpHostileReplyTest,
    testing::Values(
        HostileCase{"NotHttp",
                    [](int socket) { HttpRawServer::SendAll(socket, std::string("\x16\x03\x01\x02garbage\r\n\r\n", 16)); },
                    HttpError::Network},
        HostileCase{"ResetBeforeReplying", [](int socket) { HttpRawServer::ResetOnClose(socket); }, HttpError::Network},
        HostileCase{"ResetMidBody",
                    [](int socket) {
                        // Promises 1000 bytes and sends 7, then ends the connection with a reset,
                        // so the 200 must not count as success.
                        HttpRawServer::SendAll(socket, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\npartial");
                        HttpRawServer::ResetOnClose(socket);
                    },
                    HttpError::Network},
        HostileCase{"ClosedMidBody",
                    [](int socket) {
                        // The same short body, but the connection is closed without asking for a
                        // reset, so only the missing 993 bytes give it away.
                        HttpRawServer::SendAll(socket, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\npartial");
                    },
                    HttpError::Network},
        HostileCase{"EndlessHeaders",
                    [](int socket) {
                        if (!HttpRawServer::SendAll(socket, "HTTP/1.1 200 OK\r\n")) return;
                        const std::string line = "X-Pad: " + std::string(1000, 'a') + "\r\n";
                        // Each line is 1009 bytes, about a megabyte in all if the client reads on.
                        // The loop has no body because the sending is in its condition, and it
                        // stops as soon as a send fails.
                        for (int i = 0; i < 1000 && HttpRawServer::SendAll(socket, line); ++i) {
                        }
                    },
                    HttpError::TooLarge},
        HostileCase{"OneHeaderLineOverTheCap",
                    [](int socket) {
                        // One line with 71680 padding characters is too large by itself, not only
                        // many lines together.
                        HttpRawServer::SendAll(socket, "HTTP/1.1 200 OK\r\nX-Pad: " + std::string(70 << 10, 'a') + "\r\n\r\n");
                    },
                    HttpError::TooLarge},
        HostileCase{"OneHeaderLineOverTheLineLimit",
                    [](int socket) {
                        HttpRawServer::SendAll(socket, "HTTP/1.1 200 OK\r\nX-Pad: " + std::string(300 << 10, 'a') + "\r\n\r\n");
                    },
                    HttpError::TooLarge},
        HostileCase{"StatusLineOverTheLineLimit",
                    [](int socket) { HttpRawServer::SendAll(socket, "HTTP/1.1 200 " + std::string(300 << 10, 'a') + "\r\n\r\n"); },
                    HttpError::TooLarge},
        HostileCase{"NoStatusLine", [](int socket) { HttpRawServer::SendAll(socket, "\r\n\r\n"); }, HttpError::Network}),
    [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// declaresLength says whether the head also carries a Content-Length; with these statuses no body
// may follow even then.
struct BodylessCase {
    const char* name;
    int status;
    bool declaresLength;
};

class HttpBodylessReplyTest : public testing::TestWithParam<BodylessCase> {};

// A 204 or 304 reply ends with its head. Bytes the server sends after it, here once the next
// request has come on that connection, must never be read as the reply to that request.
TEST_P(HttpBodylessReplyTest, BytesAfterTheHeadNeverAnswerTheNextRequest) {
    const BodylessCase& reply = GetParam();
    const std::string genuine = "HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\ngenuine";
    const std::string forged = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nforged";
    std::atomic<int> connections{0};
    // The handler runs once per connection. The first one gets the bodyless reply, later ones the
    // genuine reply at once, so a client that opens a new connection gets the right answer.
    HttpRawServer server([&](int socket) {
        if (connections++ > 0) {
            HttpRawServer::SendAll(socket, genuine);
            return;
        }
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Bodyless\r\n";
        // The length is that of the whole forged reply, 44 bytes, so the head claims those bytes
        // as its body although the status allows none.
        if (reply.declaresLength) head += "Content-Length: " + std::to_string(forged.size()) + "\r\n";
        HttpRawServer::SendAll(socket, head + "\r\n");
        // Sends more only if the client puts its next request on this connection; forged comes
        // first, so a client that reads on here would take it as the answer.
        if (HttpRawServer::ReadRequestHead(socket)) HttpRawServer::SendAll(socket, forged + genuine);
    });
    CurlHttpTransport client;
    const HttpResult first = client.SendAndWait(HttpRequest::Get(server.Url()));
    EXPECT_EQ(first.status, reply.status) << first.errorText;
    // 304 lies outside 2xx, so it is reported as an HTTP error although the exchange went well;
    // 204 is a success.
    EXPECT_EQ(first.error, reply.status == 204 ? HttpError::None : HttpError::Http) << first.errorText;
    EXPECT_TRUE(first.body.empty());
    const HttpResult second = client.SendAndWait(HttpRequest::Get(server.Url()));
    EXPECT_TRUE(second.Ok()) << second.errorText;
    EXPECT_EQ(second.body, "genuine");
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpBodylessReplyTest,
                         testing::Values(BodylessCase{"NoContentWithALength", 204, true},
                                         BodylessCase{"NoContentWithoutALength", 204, false},
                                         BodylessCase{"NotModifiedWithALength", 304, true},
                                         BodylessCase{"NotModifiedWithoutALength", 304, false}),
                         [](const testing::TestParamInfo<BodylessCase>& info) { return info.param.name; });

}  // namespace
}  // namespace deadeye
