// The progress record kept in the save file: owned rifles with their upgrades, unlocked modes,
// the selected rifles and the mission counters. Members are in the order the file stores them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/save/GunsModelData.h"
#include "data/save/OrderedDictionary.h"
#include "data/save/VersionedList.h"

namespace deadeye {

struct GameSaveData {
    // "gun_" + rifle number -> upgrades; a rifle is owned exactly when its key is present.
    // Absent until the first-run contents are filled in.
    std::optional<OrderedDictionary<GunsModelData>> gunsModels;
    // "mode_" + mode number, one entry per unlocked mode. A file may carry no list at all;
    // the progress manager repairs that when mode 0 is asked for.
    std::optional<VersionedList<std::string>> modes = VersionedList<std::string>();
    // Combined rifle number: 0-4 the sniper set, 5 and above rifle (value - 5) of the second set.
    std::int32_t selectedGun = 0;
    // Index in the second rifle set.
    std::int32_t selectedRifel = 0;
    // Index in the sniper rifle set.
    std::int32_t lastSelectedGun = 0;
    // Unlocked missions of the mission list, at least 1.
    std::int32_t totalLevelsUnlocked = 1;
    // A second mission counter that nothing advances.
    std::int32_t totalLevelsUnlockedAirport = 1;

    bool operator==(const GameSaveData&) const = default;
};

}  // namespace deadeye
