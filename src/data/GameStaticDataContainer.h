// All designer data the menus and the progress manager read: missions, rifles, status texts.
#pragma once

#include <string>
#include <vector>

#include "data/GunsData.h"
#include "data/LevelsData.h"
#include "platform/content/DataAsset.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace deadeye {

class GameStaticDataContainer : public DataAsset {
public:
    std::vector<Ref<LevelsData>> levelData;  // the mission list, by mission index
    std::vector<Ref<LevelsData>> airportLevelData;
    Ref<LevelsData> zombieModeData;
    Ref<LevelsData> specialModeData;
    std::vector<Ref<GunsData>> gunData;  // by combined rifle number
    std::string levelSelected, unlockedSprite, lockedSprite;  // image names, not read
    Color selectedTextColor, unlockedTextColor, lockedTextColor;
    std::string selectedText, lockedText, unlockedText;

    static void Reflect(Reflector<GameStaticDataContainer>& r);
};

}  // namespace deadeye
