// Preference key names, save-record key prefixes and the save file's path, so that callers
// never spell them out.
#pragma once

#include <string>

#include "data/save/FailedText.h"

namespace deadeye {

class SniperConstants {
public:
    static inline const std::string savefileName = "dataFile.txt";
    static inline const std::string gun = "gun_";
    static inline const std::string gunSelected = "gunSelected_";
    static inline const std::string coins = "coins";
    static inline const std::string cash = "cash";
    static inline const std::string modes = "mode_";
    static inline const std::string totalLevelsUnlocked = "total_levels_unlocked";
    static inline const std::string ammoUpdate = "ammoUpdate";
    static inline const std::string scope = "scopeUpdate";
    static inline const std::string muzzleUpdate = "muzzleUpdate";
    static inline const std::string magzineUpdate = "magzineUpdate";
    static inline const std::string rateUS = "rate_us";

    // The failure reason of the mission being played, copied from its record at mission start.
    static inline FailedText failedText = FailedText::Killed;

    // The persistent-data folder, "/", then the application identifier joined to
    // "dataFile.txt" with no separator. Read from the current settings on each call, so a
    // data folder chosen on the command line is honoured.
    static std::string dataFilepath();
};

}  // namespace deadeye
