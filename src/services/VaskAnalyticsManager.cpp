// The reporting facade.
#include "services/VaskAnalyticsManager.h"

namespace deadeye {

void VaskAnalyticsManager::reportGeneralEvent(const std::string&) {}
void VaskAnalyticsManager::reportLevelComplete(int, int) {}
void VaskAnalyticsManager::reportLevelFail(int, int) {}
void VaskAnalyticsManager::reportLevelStart(int) {}
Event<const std::string&>& VaskAnalyticsManager::generalEventReported() {
    static Event<const std::string&> event;
    return event;
}
Event<int, int>& VaskAnalyticsManager::levelCompleteReported() {
    static Event<int, int> event;
    return event;
}

}  // namespace deadeye
