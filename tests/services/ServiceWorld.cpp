// The stand-in services' world.
#include "ServiceWorld.h"

#include "platform/app/GameSettings.h"
#include "platform/backends/CurlHttpTransport.h"
#include "platform/content/ContentLibrary.h"
#include "platform/http/HttpDispatchSystem.h"
#include "services/RemoteValues.h"

namespace deadeye::test {

// Builds a world that sends real HTTP requests while the calendar stays in the test's hands.
// Settings are loaded first, so that Address and Setting can then override single keys. The
// destructor undoes the static state, which would otherwise reach the next test.
ServiceWorld::ServiceWorld() : http(std::make_shared<CurlHttpTransport>()) {
    std::string error;
    EXPECT_TRUE(GameSettings::Load(ContentLibrary::DefaultRoot() / GameSettings::kFileName, error)) << error;
    CalendarClock::InstallDefault(calendar);
    world.AddSystem<HttpDispatchSystem>(http);
}

ServiceWorld::~ServiceWorld() {
    GameSettings::Clear();
    CalendarClock::InstallDefault(nullptr);
    // The start of the ad interval is static too; the earliest time point leaves no interval
    // running.
    RemoteValues::Time1ForAds = CalendarClock::TimePoint::min();
}

void ServiceWorld::Address(const std::string& key, const std::string& path) {
    Setting(key, path.empty() ? std::string() : server.Url(path));
}

void ServiceWorld::Setting(const std::string& key, const std::string& value) {
    std::string error;
    EXPECT_TRUE(GameSettings::Set(key, value, error)) << error;
}

bool ServiceWorld::RunUntil(const std::function<bool()>& done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        // The deadline is looked at only after the condition, so a condition that already holds
        // succeeds even with no time left.
        if (std::chrono::steady_clock::now() > until) return false;
        http->WaitForCompletions(std::chrono::milliseconds(5));
        Step();
    }
    return true;
}

int ServiceWorld::LinesStartingWith(const std::string& prefix) const {
    int count = 0;
    for (const std::string& line : LogLines()) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

}  // namespace deadeye::test
