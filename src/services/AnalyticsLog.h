// The analytics channel that delivers: forwards named events to the analytics service and
// writes each one to the engine log. A persistent singleton that is created on first use.
#pragma once

#include <string>

#include "data/Brell/Singleton.h"

namespace deadeye {

template <class T> class Reflector;

class AnalyticsLog : public Brell::Singleton<AnalyticsLog> {
public:
    // Asks the service whether it can record; only then are events delivered.
    void Start() override;

    void LogEvent(const std::string& info);
    void LogEvent(const std::string& info, const std::string& paramenterName, int parameterValue);

    static void Reflect(Reflector<AnalyticsLog>& r);

private:
    bool delivering_ = false;
};

}  // namespace deadeye
