// The delivering analytics channel. Until an analytics service client is connected the
// events go to the engine log only.
#include "services/AnalyticsLog.h"

#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

void AnalyticsLog::Reflect(Reflector<AnalyticsLog>& r) {
    r.base<Behaviour>();
    r.method("LogEvent", static_cast<void (AnalyticsLog::*)(const std::string&)>(&AnalyticsLog::LogEvent));
}
DEADEYE_REGISTER(AnalyticsLog)

void AnalyticsLog::LogEvent(const std::string& info) { Log::Write(info); }

void AnalyticsLog::LogEvent(const std::string& info, const std::string& paramenterName, int parameterValue) {
    Log::Line(info, " ", paramenterName, "=", parameterValue);
}

}  // namespace deadeye
