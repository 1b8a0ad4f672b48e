// The older reporting facade with short event codes. Its reports reach no service; the general
// codes and level completions are only announced to in-process listeners (transcripts, tests).
#pragma once

#include <string>

#include "platform/core/Event.h"

namespace deadeye {

class VaskAnalyticsManager {
public:
    static void reportGeneralEvent(const std::string& generalEventString);
    static void reportGeneralEvent(const std::string& generalEventString, const std::string& parameterName,
                                   const std::string& value);
    static void reportGeneralEvent(const std::string& generalEventString, const std::string& parameterName, float value);
    static void reportGeneralEvent(const std::string& generalEventString, const std::string& parameterName, int value);
    static void reportLevelComplete(int levelNo, int timeTaken);
    static void reportLevelFail(int levelNo, int timeTaken);
    static void reportLevelStart(int levelNo);
    static void reportTimeAsRobot(float time);
    static void reportTimeAsPlane(float time);
    static void hudButtonPressed(const std::string& buttonName);
    static void ratePopUpShown();
    static void ratePopLaterClicked();
    static void ratePopRateUsClicked();
    static void healthFinishedReviveShown();
    static void reviveUsedFromPop();
    static void reviveUsedFromFail();

    // i / roundTo rounded to the nearest whole number, halves to the even one, times roundTo:
    // RoundOff(30, 20) = 40, RoundOff(50, 20) = 40. A roundTo of 0 leaves i as it is.
    static int RoundOff(int i, int roundTo);

    // Every code passed to reportGeneralEvent, and every level-complete report.
    static Event<const std::string&>& generalEventReported();
    static Event<int, int>& levelCompleteReported();
};

}  // namespace deadeye
