// The analytics channel that delivers: forwards named events to the analytics service and
// writes each one to the engine log. A persistent singleton that is created on first use.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "data/Brell/Singleton.h"

namespace deadeye {

template <class T> class Reflector;

class AnalyticsLog : public Brell::Singleton<AnalyticsLog> {
public:
    // Asks the service whether it can record. Events logged before it answers wait and are
    // delivered in order once it can; when it cannot, they are dropped.
    void Start() override;

    void LogEvent(const std::string& info);
    void LogEvent(const std::string& info, const std::string& paramenterName, int parameterValue);

    static void Reflect(Reflector<AnalyticsLog>& r);

private:
    // Delivers now, or holds the delivery until the service has answered.
    void Deliver(std::function<void()> send);

    bool delivering_ = false;
    bool refused_ = false;  // the service answered that it cannot record
    std::deque<std::function<void()>> waiting_;
};

}  // namespace deadeye
