// Mission list rules: locks, selection and the texts shown.
#include "menus/MissionSelectionUIHandler.h"

#include "data/DataManager.h"
#include "data/GunsData.h"
#include "data/LevelsData.h"
#include "menus/LevelButtonUIHandler.h"
#include "mission/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/VaskAnalyticsManager.h"
#include "weapon/SetShown.h"

namespace deadeye {

namespace {

// Keeps the mission buttons, texts and chosen mission in line with the unlocked count. OnEnable
// scrolls the list, then SetLevelUI paints the buttons and selects the newest open mission;
// SetCurrentLevel repaints them around a given one. Both finish in Select, which marks the button,
// shows the texts and records the index in DataManager and GameManager. The wording and colours
// come from the static records held by DataManager, and without those records the painting methods
// return early.
const GameStaticDataContainer* Records() {
    DataManager* data = DataManager::Instance();
    return data ? data->allStaticData.get() : nullptr;
}

// A count, not an index: with 3 unlocked, missions 0 to 2 are open. Without a DataManager it
// answers 1, which leaves the first mission open.
int Unlocked() {
    DataManager* data = DataManager::Instance();
    return data ? data->GetTotalLevelsUnlocked() : 1;
}

void SetText(const Ref<Text>& label, const std::string& text) {
    if (label) label->text = text;
}

// A button's status text and colour, and the colour of its number and cross hair.
void Paint(LevelButtonUIHandler& button, const std::string& status, const Color& statusColor, const Color& markColor) {
    if (button.levelStatus) {
        button.levelStatus->text = status;
        button.levelStatus->color = statusColor;
    }
    if (button.levelName) button.levelName->color = markColor;
    if (button.crossHair)
        if (auto* image = button.crossHair->GetComponent<Image>()) image->color = markColor;
}

// The label counts from 1 and the stored index from 0, so index 4 is shown as "5".
void Number(LevelButtonUIHandler& button, int index) {
    SetText(button.levelName, std::to_string(index + 1));
    button.levelIndex = index;
}

}  // namespace

void MissionSelectionUIHandler::Reflect(Reflector<MissionSelectionUIHandler>& r) {
    r.base<Behaviour>();
    r.field("levelName", &MissionSelectionUIHandler::levelName).field("levelHeading", &MissionSelectionUIHandler::levelHeading);
    r.field("levelDescription", &MissionSelectionUIHandler::levelDescription);
    r.field("targetDescription", &MissionSelectionUIHandler::targetDescription);
    r.field("selectedGunName", &MissionSelectionUIHandler::selectedGunName);
    r.field("currentSeletedLevel", &MissionSelectionUIHandler::currentSeletedLevel);
    r.field("buttonUIHanadler", &MissionSelectionUIHandler::buttonUIHanadler).field("rect", &MissionSelectionUIHandler::rect);
    r.field("fillbg", &MissionSelectionUIHandler::fillbg).field("playButton", &MissionSelectionUIHandler::playButton);
    r.field("gunImage", &MissionSelectionUIHandler::gunImage).field("totalUnlocked", &MissionSelectionUIHandler::totalUnlocked);
    r.field("totalLevel", &MissionSelectionUIHandler::totalLevel);
    r.method("SetLevelUI", &MissionSelectionUIHandler::SetLevelUI);
    r.method("SetCurrentLevel", &MissionSelectionUIHandler::SetCurrentLevel);
    r.method("ResetAllButtonToLocked", &MissionSelectionUIHandler::ResetAllButtonToLocked);
    r.method("ShowSelectedGunIconAndName", &MissionSelectionUIHandler::ShowSelectedGunIconAndName);
    r.method("ShowLockedLevelData", &MissionSelectionUIHandler::ShowLockedLevelData);
}
DEADEYE_REGISTER(MissionSelectionUIHandler)

void MissionSelectionUIHandler::Awake() { ins = Ref<MissionSelectionUIHandler>(this); }

void MissionSelectionUIHandler::OnEnable() {
    // Repeats the assignment from Awake, which runs only once, so a list that is enabled again
    // becomes the live one even if another instance had replaced it.
    ins = Ref<MissionSelectionUIHandler>(this);
    VaskAnalyticsManager::reportGeneralEvent("LS_LD");
    const int unlocked = Unlocked();
    // Keeps the newest unlocked mission in view.
    if (rect) {
        Vector2 position = rect->anchoredPosition();
        // Two unlocked missions are the zero point and each further one moves the content 300 to
        // the left: 5 unlocked give (5 - 2) * -300 = -900, and 1 gives +300.
        position.x = static_cast<float>(unlocked - 2) * -kButtonSpacing;
        rect->set_anchoredPosition(position);
    }
    SetLevelUI();
    // Each mission adds a fifth, so 3 unlocked fill 0.6 of the image and 5 fill it completely.
    if (fillbg) fillbg->set_fillAmount(static_cast<float>(unlocked) * kFillPerMission);
}

// A button's own record takes precedence over the shared list. An index beyond the buttons can
// still be found in the records, and one outside both gives null, which callers must check. The
// range tests come before the vector accesses they protect.
LevelsData* MissionSelectionUIHandler::MissionData(int index) const {
    if (index >= 0 && index < static_cast<int>(buttonUIHanadler.size()) && buttonUIHanadler[index] &&
        buttonUIHanadler[index]->levelData)
        return buttonUIHanadler[index]->levelData.get();
    const GameStaticDataContainer* records = Records();
    if (!records || index < 0 || index >= static_cast<int>(records->levelData.size())) return nullptr;
    return records->levelData[index].get();
}

// Sets every button from the unlocked count and then selects the newest open mission, so a choice
// made earlier is replaced each time the list is enabled.
void MissionSelectionUIHandler::SetLevelUI() {
    const GameStaticDataContainer* records = Records();
    if (!records) return;
    const int unlocked = Unlocked();
    for (int i = 0; i < static_cast<int>(buttonUIHanadler.size()); ++i) {
        LevelButtonUIHandler* button = buttonUIHanadler[i].get();
        if (!button) continue;
        Number(*button, i);
        // With 3 unlocked, buttons 0, 1 and 2 are open and button 3 is the first locked one.
        button->locked = i >= unlocked;
        if (button->locked) Paint(*button, records->lockedText, records->lockedTextColor, records->lockedTextColor);
        else Paint(*button, records->unlockedText, Color::white(), records->unlockedTextColor);
    }
    // Has to follow the loop, which would otherwise paint the unlocked look over the selected one.
    Select(unlocked - 1);
    ShowSelectedGunIconAndName();
    SetShown(playButton, true);
}

// Locks every button, open missions included, and resets its scale, which also removes the old
// selection mark. It does not look at the unlocked count, so a caller has to reopen the open
// missions afterwards, as SetCurrentLevel does.
void MissionSelectionUIHandler::ResetAllButtonToLocked() {
    const GameStaticDataContainer* records = Records();
    if (!records) return;
    for (const Ref<LevelButtonUIHandler>& button : buttonUIHanadler) {
        if (!button) continue;
        Paint(*button, records->lockedText, records->lockedTextColor, records->lockedTextColor);
        button->locked = true;
        button->SetNormalScale();
    }
}

// Rebuilds the list in three passes: everything locked, the open missions unlocked, then the given
// one marked. A later pass paints over an earlier one, so their order matters.
void MissionSelectionUIHandler::SetCurrentLevel(int index) {
    const GameStaticDataContainer* records = Records();
    if (!records) return;
    const int unlocked = Unlocked();
    ResetAllButtonToLocked();
    // A locked mission can be selected for reading but not played: with 3 unlocked, index 2 shows
    // Play and index 3 hides it.
    SetShown(playButton, index < unlocked);
    // Bounded by both counts, since more missions may be unlocked than there are buttons.
    for (int i = 0; i < unlocked && i < static_cast<int>(buttonUIHanadler.size()); ++i) {
        LevelButtonUIHandler* button = buttonUIHanadler[i].get();
        if (!button) continue;
        Number(*button, i);
        button->locked = false;
        Paint(*button, records->unlockedText, Color::white(), records->unlockedTextColor);
        button->SetNormalScale();
    }
    Select(index);
}

// Marks the mission selected, shows its texts and records it for the gameplay scene.
void MissionSelectionUIHandler::Select(int index) {
    const GameStaticDataContainer* records = Records();
    // A missing button or missing records skip only the marking; the texts and the recording below
    // still go ahead.
    if (index >= 0 && index < static_cast<int>(buttonUIHanadler.size()) && buttonUIHanadler[index] && records) {
        LevelButtonUIHandler& button = *buttonUIHanadler[index];
        Paint(button, records->selectedText, records->selectedTextColor, records->selectedTextColor);
        button.SetScaleSelectedSelected();
    }
    ShowLockedLevelData(index);
    currentSeletedLevel = index;
    // Recorded for locked missions too; SetCurrentLevel hides the Play button in that case. The
    // static in GameManager gets the same index, so the two agree.
    if (DataManager* data = DataManager::Instance()) data->currentLevelSelected = index;
    GameManager::levelNoToStartForTesting = index;
}

// Updates the name only and leaves gunImage untouched. If the gun index is out of range or has no
// record, the label keeps its previous text.
void MissionSelectionUIHandler::ShowSelectedGunIconAndName() {
    const GameStaticDataContainer* records = Records();
    DataManager* data = DataManager::Instance();
    if (!records || !data) return;
    const int gun = data->SelectedGun();
    if (gun < 0 || gun >= static_cast<int>(records->gunData.size()) || !records->gunData[gun]) return;
    SetText(selectedGunName, records->gunData[gun]->GunName);
}

// Used for every selected mission, locked or open. Without a record it returns before the first
// label, so the previous mission's texts stay together instead of being partly replaced.
void MissionSelectionUIHandler::ShowLockedLevelData(int index) {
    const LevelsData* mission = MissionData(index);
    if (!mission) return;
    SetText(levelName, mission->levelName);
    SetText(levelHeading, mission->missionHeading);
    SetText(levelDescription, mission->missionDescription);
    SetText(targetDescription, mission->targetDescription);
}

}  // namespace deadeye
