// The public address and country lookups against stand-in services: what each answer, or its
// absence, writes to the log.
#include <gtest/gtest.h>

#include "ServiceWorld.h"
#include "platform/core/GameObject.h"
#include "services/UserPropertyReporter.h"

namespace deadeye {
namespace {

class UserPropertyReporterTest : public test::ServiceWorld {};

struct LookupCase {
    const char* name;
    bool online;
    test::StubReply address, country;
    std::vector<std::string> lines;  // the lookups' log lines, the address's first
};

TEST_F(UserPropertyReporterTest, EachLookupLogsWhatItsServiceAnsweredOrItsEmptyResult) {
    const LookupCase cases[] = {
        {"answers", true, {200, R"({"ip": "203.0.113.7", "country": "NL"})"}, {200, R"({"ip": "203.0.113.7", "country": "NL"})"},
         {"User IP Is: 203.0.113.7", R"(Result Content: {"ip": "203.0.113.7", "country": "NL"})", "Returning Country: NL"}},
        {"offline", false, {}, {}, {"User IP Is: ", "Network Error"}},
        {"server errors", true, {503, "busy"}, {500, "oops"}, {"User IP Is: ", "Network Error"}},
        {"not the reply's shape", true, {200, "[1, 2]"}, {200, "line one\nline two"},
         {"User IP Is: ", "Result Content: line one\\nline two", "Returning Country: "}},
    };
    int index = 0;
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        Log::BeginCapture();
        const std::string base = "/lookup" + std::to_string(index++);
        server.Reply(base + "/ip", c.address);
        server.Reply(base + "/country/", c.country);
        Address("ipLookupUrl", c.online ? base + "/ip" : "");
        Address("countryLookupUrl", c.online ? base + "/country/" : "");
        GameObject* reporter = GameObject::Create("UserPropertyReporter");
        reporter->AddComponent<UserPropertyReporter>();
        auto lookupLines = [] {
            std::vector<std::string> lines;
            for (const std::string& line : Log::Captured())
                for (const char* start : {"User IP Is: ", "Network Error", "Result Content: ", "Returning Country: "})
                    if (line.rfind(start, 0) == 0) lines.push_back(line);
            return lines;
        };
        EXPECT_TRUE(RunUntil([&] { return lookupLines().size() >= c.lines.size(); }));
        std::vector<std::string> lines = lookupLines();
        // The two answers may come in either order; the address's line is moved to the front.
        std::stable_partition(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("User IP Is: ", 0) == 0; });
        EXPECT_EQ(lines, c.lines);
        Object::Destroy(reporter);
        Step();
    }
    // Each online lookup is one POST of an empty form; the country's address ends with the empty
    // public address, so the service looks up the caller.
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 6u);
    for (const test::StubRequest& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.body, "");
        EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
    }
}

}  // namespace
}  // namespace deadeye
