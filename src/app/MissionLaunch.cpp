// Mission start outside the menus.
#include "app/MissionLaunch.h"

#include "data/DataManager.h"
#include "data/GameStaticDataContainer.h"
#include "mission/GameManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/World.h"

namespace deadeye {

namespace {
constexpr const char* kStaticData = "data/static.json";
}

bool SelectMission(World& world, const MissionChoice& choice, std::vector<std::string>& errors) {
    DataManager* data = DataManager::Instance();
    if (!data) {
        data = GameObject::Create("DataManager")->AddComponent<DataManager>();
        std::vector<std::string> assetErrors;
        data->allStaticData = dynamic_cast<GameStaticDataContainer*>(world.content().Asset(kStaticData, assetErrors));
        if (!data->allStaticData) {
            errors.insert(errors.end(), assetErrors.begin(), assetErrors.end());
            errors.push_back(std::string("the designer records ") + kStaticData + " could not be read");
            return false;
        }
    }
    data->selectedMode = choice.mode;
    data->currentLevelSelected = choice.mission;
    GameManager::levelNoToStartForTesting = choice.mission;
    return true;
}

bool LaunchMission(World& world, const MissionChoice& choice, std::vector<std::string>& errors) {
    return SelectMission(world, choice, errors) && world.scenes().LoadNow("GamePlay", errors);
}

}  // namespace deadeye
