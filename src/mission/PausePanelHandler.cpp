// The pause panel's objective texts.
#include "mission/PausePanelHandler.h"

#include "data/DataManager.h"
#include "data/GameStaticDataContainer.h"
#include "mission/GameManager.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Text.h"

namespace deadeye {

// Looks up the selected mission's record each time the panel is enabled and copies its two
// descriptions into the labels that are set. If the static data or the record cannot be found, the
// labels keep their earlier text.
void PausePanelHandler::Reflect(Reflector<PausePanelHandler>& r) {
    r.base<Behaviour>();
    r.field("targetDescription", &PausePanelHandler::targetDescription).field("objective", &PausePanelHandler::objective);
}
DEADEYE_REGISTER(PausePanelHandler)

void PausePanelHandler::OnEnable() {
    DataManager* data = DataManager::Instance();
    const GameStaticDataContainer* all = data ? data->allStaticData.get() : nullptr;
    if (!all) return;
    GameManager* game = GameManager::Instance();
    // Without a game manager the mode stored in the data manager decides.
    const int mode = game ? game->GetCurrentSelectedModeNo() : data->selectedMode;
    const LevelsData* record = nullptr;
    // Modes 0 and 1 share the level list, so they need an index within its range. Mode 2 has a
    // single record of its own, and every other value falls to the special-mode record.
    if (mode == 0 || mode == 1) {
        const int index = data->currentLevelSelected;
        if (index >= 0 && index < static_cast<int>(all->levelData.size())) record = all->levelData[index].get();
    } else {
        record = mode == 2 ? all->zombieModeData.get() : all->specialModeData.get();
    }
    if (!record) return;
    if (objective) objective->text = record->missionDescription;
    if (targetDescription) targetDescription->text = record->targetDescription;
}

}  // namespace deadeye
