// The reporting facade: no service receives these codes; listeners in the process may.
#include "services/VaskAnalyticsManager.h"

namespace deadeye {

void VaskAnalyticsManager::reportGeneralEvent(const std::string& generalEventString) {
    generalEventReported().Invoke(generalEventString);
}

void VaskAnalyticsManager::reportLevelComplete(int levelNo, int timeTaken) {
    levelCompleteReported().Invoke(levelNo, timeTaken);
}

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
