// The texts and rules of one mission as designers wrote them.
#pragma once

#include <string>

#include "data/Updates.h"
#include "data/save/FailedText.h"
#include "platform/content/DataAsset.h"

namespace deadeye {

class LevelsData : public DataAsset {
public:
    std::string levelName;
    std::string missionHeading;
    std::string missionDescription;
    std::string targetDescription;
    std::string gameplayHeading;
    std::string gamePlatTargetDetail;
    Updates requiredUpdates;
    int modeNo = 0;  // the mode the mission is played in
    FailedText _Reason = FailedText::Killed;  // why the mission is lost

    static void Reflect(Reflector<LevelsData>& r);
};

}  // namespace deadeye
