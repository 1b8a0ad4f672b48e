// Mode panel rules.
#include "menus/ModeSelectionHandler.h"

#include "data/DataManager.h"
#include "menus/ModeUIHandler.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"
#include "weapon/SetShown.h"

namespace deadeye {

namespace {
// Runs the mode panel. OnEnable unlocks mode 1, shows at most one congratulation for a newly
// opened mode and hands the resulting selection to OnClick. OnClick stores the mode in
// DataManager, shows the next button only if that mode is unlocked, and refreshes the items before
// marking the selected one.
constexpr int kMissionsToOpenNextMode = 6;
}

void ModeSelectionHandler::Reflect(Reflector<ModeSelectionHandler>& r) {
    r.base<Behaviour>();
    r.field("allModes", &ModeSelectionHandler::allModes).field("nextButton", &ModeSelectionHandler::nextButton);
    r.field("congrats", &ModeSelectionHandler::congrats).field("congratsZombie", &ModeSelectionHandler::congratsZombie);
    r.field("congratsSpecial", &ModeSelectionHandler::congratsSpecial);
    r.method("OnClick", &ModeSelectionHandler::OnClick);
    r.method("UpdateUIAccordingToData", &ModeSelectionHandler::UpdateUIAccordingToData);
    r.method("SetSelected", &ModeSelectionHandler::SetSelected);
}
DEADEYE_REGISTER(ModeSelectionHandler)

void ModeSelectionHandler::OnEnable() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    data->UnlockMode(1);
    // The due values are computed while the array is built, so changing selectedMode in the loop
    // does not affect them.
    struct Announcement {
        bool due;
        Ref<GameObject> panel;
        int mode;
    };
    // First match wins; the panel clears the flag, so it fires once per newly opened mode.
    const Announcement announcements[] = {
        {data->selectedMode == 2, congratsSpecial, 3},
        {data->GetTotalLevelsAirportUnlocked() == kMissionsToOpenNextMode, congratsZombie, 2},
        {data->GetTotalLevelDownTownUnlocked() == kMissionsToOpenNextMode, congrats, 1},
    };
    // With selectedMode 2, six airport missions and the flag set, the first two entries are both
    // due; congratsSpecial is shown and the selection becomes mode 3.
    for (const Announcement& a : announcements) {
        if (!a.due || !data->newModeUnlocked) continue;
        SetShown(a.panel, true);
        data->selectedMode = a.mode;
        data->newModeUnlocked = false;
        break;
    }
    // Uses the same path as a button press, so the next button and the marking match the
    // preselected mode.
    OnClick(data->selectedMode);
}

// The mode is stored first because SetSelected reads it back from DataManager.
void ModeSelectionHandler::OnClick(int mode) {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    data->selectedMode = mode;
    SetShown(nextButton, !data->CheckModeLocked(mode));
    UpdateUIAccordingToData();
    SetSelected();
}

void ModeSelectionHandler::UpdateUIAccordingToData() {
    for (const Ref<GameObject>& item : allModes)
        if (item)
            if (auto* mode = item->GetComponent<ModeUIHandler>()) mode->UpdateUI();
}

// The mode number is also the index into allModes; a number outside the list marks nothing.
void ModeSelectionHandler::SetSelected() {
    DataManager* data = DataManager::Instance();
    if (!data || data->selectedMode < 0 || data->selectedMode >= static_cast<int>(allModes.size())) return;
    if (const Ref<GameObject>& item = allModes[data->selectedMode])
        if (auto* mode = item->GetComponent<ModeUIHandler>()) mode->SetSelected();
}

}  // namespace deadeye
