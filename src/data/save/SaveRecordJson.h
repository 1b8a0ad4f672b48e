// Shows a progress record as JSON: owned rifles with their bought levels, unlocked modes and
// the counters, in the record's own order (as `deadeye save show FILE` prints it).
#pragma once

#include <nlohmann/json.hpp>

#include "data/save/GameSaveData.h"

namespace deadeye {

class SaveRecordJson {
public:
    // {"gunsModels": {"gun_0": {"scopeUpdate": 1}, ...} or null, "modes": ["mode_0", ...],
    //  "selectedGun": 0, "selectedRifel": 0, "lastSelectedGun": 0, "totalLevelsUnlocked": 1,
    //  "totalLevelsUnlockedAirport": 1}
    static nlohmann::ordered_json ToJson(const GameSaveData& record);
};

}  // namespace deadeye
