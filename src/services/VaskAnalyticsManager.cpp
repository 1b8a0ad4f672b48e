// The reporting facade: no service receives these codes; listeners in the process may.
#include "services/VaskAnalyticsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace deadeye {

namespace {

// The time reports' bucket, which no service receives.
constexpr int kTimeBucketSeconds = 20;

// A time as the whole seconds the facade buckets, held inside int's range.
int WholeSeconds(float time) {
    if (!std::isfinite(time)) return 0;
    const double limit = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(static_cast<double>(time), -limit, limit));
}

}  // namespace

void VaskAnalyticsManager::reportGeneralEvent(const std::string& generalEventString) {
    generalEventReported().Invoke(generalEventString);
}

void VaskAnalyticsManager::reportGeneralEvent(const std::string&, const std::string&, const std::string&) {}
void VaskAnalyticsManager::reportGeneralEvent(const std::string&, const std::string&, float) {}
void VaskAnalyticsManager::reportGeneralEvent(const std::string&, const std::string&, int) {}

void VaskAnalyticsManager::reportLevelComplete(int levelNo, int timeTaken) {
    levelCompleteReported().Invoke(levelNo, timeTaken);
}

void VaskAnalyticsManager::reportLevelFail(int, int) {}
void VaskAnalyticsManager::reportLevelStart(int) {}
void VaskAnalyticsManager::reportTimeAsRobot(float time) { (void)RoundOff(WholeSeconds(time), kTimeBucketSeconds); }
void VaskAnalyticsManager::reportTimeAsPlane(float time) { (void)RoundOff(WholeSeconds(time), kTimeBucketSeconds); }
void VaskAnalyticsManager::hudButtonPressed(const std::string&) {}
void VaskAnalyticsManager::ratePopUpShown() {}
void VaskAnalyticsManager::ratePopLaterClicked() {}
void VaskAnalyticsManager::ratePopRateUsClicked() {}
void VaskAnalyticsManager::healthFinishedReviveShown() {}
void VaskAnalyticsManager::reviveUsedFromPop() {}
void VaskAnalyticsManager::reviveUsedFromFail() {}

int VaskAnalyticsManager::RoundOff(int i, int roundTo) {
    if (roundTo == 0) return i;
    // The default rounding mode sends halves to the even neighbour.
    const double rounded = std::nearbyint(static_cast<double>(i) / roundTo) * roundTo;
    const double limit = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(rounded, -limit - 1, limit));
}

Event<const std::string&>& VaskAnalyticsManager::generalEventReported() {
    static Event<const std::string&> event;
    return event;
}

Event<int, int>& VaskAnalyticsManager::levelCompleteReported() {
    static Event<int, int> event;
    return event;
}

}  // namespace deadeye
