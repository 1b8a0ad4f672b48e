// Mission start outside the menus.
#include "app/MissionLaunch.h"

#include "data/DataManager.h"
#include "data/GameStaticDataContainer.h"
#include "mission/GameManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/World.h"
#include "services/AdsPlugin.h"

namespace deadeye {

namespace {
constexpr const char* kStaticData = "data/static.json";

GameStaticDataContainer* ReadRecords(World& world, std::vector<std::string>& errors) {
    std::vector<std::string> assetErrors;
    // The cast gives null both when nothing was loaded and when the asset is of another type. The
    // general line added below covers the second case, where the loader may have reported nothing.
    auto* records = dynamic_cast<GameStaticDataContainer*>(world.content().Asset(kStaticData, assetErrors));
    if (!records) {
        errors.insert(errors.end(), assetErrors.begin(), assetErrors.end());
        errors.push_back(std::string("the designer records ") + kStaticData + " could not be read");
    }
    return records;
}
}  // namespace

std::optional<int> MissionListLength(World& world, std::vector<std::string>& errors) {
    const GameStaticDataContainer* records = ReadRecords(world, errors);
    if (!records) return std::nullopt;
    return static_cast<int>(records->levelData.size());
}

// Chooses the mission without loading a scene. A data manager that already exists is used with the
// records it holds; otherwise the records are read first and a manager is made for them once the
// choice has proved valid.
LaunchStatus SelectMission(World& world, const MissionChoice& choice, std::vector<std::string>& errors) {
    DataManager* data = DataManager::Instance();
    GameStaticDataContainer* records = data ? data->allStaticData.get() : nullptr;
    if (!data) {
        records = ReadRecords(world, errors);
        if (!records) return LaunchStatus::Failed;
    }
    // Checked before anything counts from the index (so no mission number can overflow) and
    // before the save file is touched.
    const int missions = records ? static_cast<int>(records->levelData.size()) : 0;
    if (choice.mission < 0 || choice.mission >= missions) {
        errors.push_back("mission " + std::to_string(choice.mission) + " is not in the mission list (missions 0 to " +
                         std::to_string(missions - 1) + ")");
        return LaunchStatus::Unavailable;
    }
    // Done after the range check, so a refused mission leaves no new DataManager in the world. The
    // records were read above under this same condition and are not null.
    if (!data) {
        data = GameObject::Create("DataManager")->AddComponent<DataManager>();
        data->allStaticData = records;
    }
    // The start-up scene's consent flow would start the ad wrapper; without it, ads run
    // non-personalised.
    if (!AdsPlugin::Instance()) GameObject::Create("AdsPlugin")->AddComponent<AdsPlugin>()->initiliazePlugin(false);
    data->selectedMode = choice.mode;
    data->currentLevelSelected = choice.mission;
    // The game manager's own static number is set along with the data manager's, so the two agree
    // on the mission.
    GameManager::levelNoToStartForTesting = choice.mission;
    return LaunchStatus::Started;
}

// The choice is stored before the gameplay scene loads, so it is in place for whatever the scene
// starts up. A load that fails gives Failed, while a listed mission the scene has no layout for
// gives Unavailable.
LaunchStatus LaunchMission(World& world, const MissionChoice& choice, std::vector<std::string>& errors) {
    const LaunchStatus selected = SelectMission(world, choice, errors);
    if (selected != LaunchStatus::Started) return selected;
    if (!world.scenes().LoadNow("GamePlay", errors)) return LaunchStatus::Failed;
    GameManager* game = GameManager::Instance();
    // This can be asked only after the load, since the list check in SelectMission knows the
    // records but not the scene's layouts.
    if (game && game->missionMissing()) {
        errors.push_back("mission " + std::to_string(choice.mission) + " has no layout in the gameplay scene");
        return LaunchStatus::Unavailable;
    }
    return LaunchStatus::Started;
}

}  // namespace deadeye
