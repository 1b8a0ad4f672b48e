// Replays the operation lists of the save-file fixtures directly on a record, standing in for
// the progress manager that performs them in the game.
#pragma once

#include <string>

#include "data/save/GameSaveData.h"

namespace deadeye::test {

class SaveFixtureReplay {
public:
    // The record a first run creates: "gun_0" owned with no upgrades, "mode_0", counters 1.
    static GameSaveData FirstRun();

    // Applies operations such as "new gun 7 update 7 scopeUpdate 1 mode 2 sel 7 levels 6
    // airport 2". Throws std::invalid_argument on an unknown operation or a missing rifle.
    static void Apply(GameSaveData& record, const std::string& operations);
    static GameSaveData Replay(const std::string& operations);
};

}  // namespace deadeye::test
