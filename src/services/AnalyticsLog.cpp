// The delivering analytics channel.
#include "services/AnalyticsLog.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

void AnalyticsLog::Reflect(Reflector<AnalyticsLog>& r) { r.base<Behaviour>(); }
DEADEYE_REGISTER(AnalyticsLog)

void AnalyticsLog::LogEvent(const std::string&) {}
void AnalyticsLog::LogEvent(const std::string&, const std::string&, int) {}

}  // namespace deadeye
