// Mode and mission lookups shared by the input, the view and the rifles.
#include "weapon/PlayContext.h"

#include "data/DataManager.h"
#include "mission/GameManager.h"

namespace deadeye {

int PlayContext::SelectedMode() {
    DataManager* data = DataManager::Instance();
    return data ? data->selectedMode : 0;
}

int PlayContext::ModeNo() {
    GameManager* game = GameManager::Instance();
    return game ? game->GetCurrentSelectedModeNo() : SelectedMode();
}

int PlayContext::MissionIndex() {
    GameManager* game = GameManager::Instance();
    return game ? game->GetCurrentSelectedLevelNo() : GameManager::levelNoToStartForTesting;
}

}  // namespace deadeye
