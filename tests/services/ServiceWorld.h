// A test world whose outside services are stand-ins on 127.0.0.1: the run's settings from the
// content folder with the test's addresses, a real HTTP client, and a calendar clock the test sets.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "ServiceStubServer.h"
#include "platform/services/ManualCalendarClock.h"
#include "support/TestWorld.h"

namespace deadeye {
class CurlHttpTransport;
}

namespace deadeye::test {

class ServiceWorld : public TestWorld {
protected:
    ServiceWorld();
    ~ServiceWorld() override;

    // Points a setting at a path of the stub server (an empty path leaves the address empty).
    void Address(const std::string& key, const std::string& path);
    void Setting(const std::string& key, const std::string& value);
    // Runs frames, letting HTTP replies arrive, until `done` holds or `seconds` of wall time pass.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5);
    // How many captured log lines begin with `prefix`.
    int LinesStartingWith(const std::string& prefix) const;

    static inline const CalendarClock::TimePoint kStart = CalendarClock::FromUnixSeconds(1772452800);
    std::shared_ptr<ManualCalendarClock> calendar = std::make_shared<ManualCalendarClock>(kStart);
    std::shared_ptr<CurlHttpTransport> http;
    ServiceStubServer server;
};

}  // namespace deadeye::test
