// The older reporting facade with short event codes. Its reports reach no service; they are
// only announced to in-process listeners (transcripts, tests).
#pragma once

#include <string>

#include "platform/core/Event.h"

namespace deadeye {

class VaskAnalyticsManager {
public:
    static void reportGeneralEvent(const std::string& generalEventString);
    static void reportLevelComplete(int levelNo, int timeTaken);
    static void reportLevelFail(int levelNo, int timeTaken);
    static void reportLevelStart(int levelNo);

    // Every code passed to reportGeneralEvent, and every level-complete report.
    static Event<const std::string&>& generalEventReported();
    static Event<int, int>& levelCompleteReported();
};

}  // namespace deadeye
