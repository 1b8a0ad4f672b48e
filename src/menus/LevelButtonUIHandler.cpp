// Mission button presses and the mission map.
#include "menus/LevelButtonUIHandler.h"

#include "data/DataManager.h"
#include "data/LevelsData.h"
#include "menus/MissionSelectionUIHandler.h"
#include "platform/core/GameObject.h"
#include "platform/kits/tween/Tween.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/VaskAnalyticsManager.h"
#include "weapon/SetShown.h"

namespace deadeye {

namespace {
// Handles the presses of one mission button and paints the map that all the buttons share. The
// button with levelIndex 0 draws the map whenever it is enabled, and a click on any button
// repaints the map held by the first entry of the mission list. A click then passes the selection
// to the mission handler, highlights the chosen slot and records the mission's mode in
// DataManager. Mission indices count from 0 while the unlocked figure is a count, hence the
// offsets between them.
constexpr float kSelectedScale = 1.1f;
constexpr float kSelectSeconds = 0.5f;
constexpr float kNormalSeconds = 0.01f;

// Without a data manager, only the first mission counts as unlocked.
int Unlocked() {
    DataManager* data = DataManager::Instance();
    return data ? data->GetTotalLevelsUnlocked() : 1;
}

void SetSprite(const Ref<Image>& image, const std::string& sprite) {
    if (image) image->sprite = sprite;
}
}  // namespace

void LevelButtonUIHandler::Reflect(Reflector<LevelButtonUIHandler>& r) {
    r.base<Behaviour>();
    r.field("levelStatus", &LevelButtonUIHandler::levelStatus).field("levelName", &LevelButtonUIHandler::levelName);
    r.field("crossHair", &LevelButtonUIHandler::crossHair).field("levelData", &LevelButtonUIHandler::levelData);
    r.field("locked", &LevelButtonUIHandler::locked).field("levelIndex", &LevelButtonUIHandler::levelIndex);
    r.field("greenglow", &LevelButtonUIHandler::greenglow).field("greenInnercircle", &LevelButtonUIHandler::greenInnercircle);
    r.field("blueglow", &LevelButtonUIHandler::blueglow).field("blueInnercircle", &LevelButtonUIHandler::blueInnercircle);
    r.field("InnerCircle", &LevelButtonUIHandler::InnerCircle).field("OuterGlow", &LevelButtonUIHandler::OuterGlow);
    r.field("badges", &LevelButtonUIHandler::badges).field("levelImage", &LevelButtonUIHandler::levelImage);
    r.field("dummy", &LevelButtonUIHandler::dummy).field("firstChild", &LevelButtonUIHandler::firstChild);
    r.method("OnButtonClick", &LevelButtonUIHandler::OnButtonClick);
    r.method("SetScaleSelectedSelected", &LevelButtonUIHandler::SetScaleSelectedSelected);
    r.method("SetNormalScale", &LevelButtonUIHandler::SetNormalScale);
}
DEADEYE_REGISTER(LevelButtonUIHandler)

void LevelButtonUIHandler::PaintMap(LevelButtonUIHandler& map, int unlocked) const {
    // These names hide the members of this button, so the slots painted belong to map while the
    // sprite names come from the button doing the painting.
    auto& OuterGlow = map.OuterGlow;
    auto& InnerCircle = map.InnerCircle;
    // Runs to the end of the longer list, so each access below needs its own bounds check.
    for (size_t k = 0; k < OuterGlow.size() || k < InnerCircle.size(); ++k) {
        // With 3 unlocked, slots 0, 1 and 2 are open and slot 3 onward is locked.
        const bool open = static_cast<int>(k) < unlocked;
        if (k < OuterGlow.size()) {
            SetShown(OuterGlow[k], false);
            SetSprite(OuterGlow[k], open ? greenglow : blueglow);
        }
        if (k < InnerCircle.size()) SetSprite(InnerCircle[k], open ? greenInnercircle : blueInnercircle);
    }
}

void LevelButtonUIHandler::OnEnable() {
    if (levelIndex != 0) return;
    const int unlocked = Unlocked();
    // One badge per completed mission; the glow on the newest unlocked one.
    for (int k = 0; k < static_cast<int>(badges.size()); ++k) SetShown(badges[k], k <= unlocked - 2);
    // PaintMap hides every glow, so it must run before the newest one is shown. With 3 unlocked,
    // badges 0 and 1 and glow 2 appear.
    PaintMap(*this, unlocked);
    if (unlocked - 1 >= 0 && unlocked - 1 < static_cast<int>(OuterGlow.size())) SetShown(OuterGlow[unlocked - 1], true);
}

void LevelButtonUIHandler::Start() {
    missionUiHandler = GetComponentInParent<MissionSelectionUIHandler>();
    levelButton = GetComponent<Button>();
    if (levelButton) levelButton->onClick.AddListener([this] { OnButtonClick(); });
}

void LevelButtonUIHandler::OnButtonClick() {
    const int m = levelIndex;
    MissionSelectionUIHandler* list = MissionSelectionUIHandler::ins.get();
    // The map lives on the list's first button; without it the click still selects the mission,
    // but nothing is painted.
    LevelButtonUIHandler* map = list && !list->buttonUIHanadler.empty() ? list->buttonUIHanadler[0].get() : nullptr;
    // Repainting also hides the glow of the previously selected mission.
    if (map) PaintMap(*map, Unlocked());
    VaskAnalyticsManager::reportGeneralEvent("user_select_level" + std::to_string(m));
    // Start's lookup is retried for a button that had no handler above it then; the shared
    // instance is the last resort.
    if (!missionUiHandler) missionUiHandler = GetComponentInParent<MissionSelectionUIHandler>();
    if (!missionUiHandler) missionUiHandler = MissionSelectionUIHandler::ins;
    if (missionUiHandler) missionUiHandler->SetCurrentLevel(m);
    if (map && m >= 0) {
        // Read after SetCurrentLevel, so it reflects anything that call does to the play button.
        const bool playable = missionUiHandler && missionUiHandler->playButton &&
                              missionUiHandler->playButton->activeInHierarchy();
        if (playable) {
            // Overrides the blue that PaintMap gives a slot beyond the unlocked count when the
            // play button is showing.
            if (m < static_cast<int>(map->InnerCircle.size())) SetSprite(map->InnerCircle[m], greenInnercircle);
            if (m < static_cast<int>(map->OuterGlow.size())) SetSprite(map->OuterGlow[m], greenglow);
        }
        // The glow marks the selection even on a mission that cannot be played, where it keeps the
        // sprite PaintMap chose.
        if (m < static_cast<int>(map->OuterGlow.size())) SetShown(map->OuterGlow[m], true);
    }
    if (DataManager* data = DataManager::Instance()) {
        // If the handler has no record for this mission, selectedMode keeps its earlier value.
        if (const LevelsData* mission = missionUiHandler ? missionUiHandler->MissionData(m) : nullptr)
            data->selectedMode = mission->modeNo;
    }
}

void LevelButtonUIHandler::SetScaleSelectedSelected() {
    Tween::Scale(transform(), Vector3(kSelectedScale, kSelectedScale, kSelectedScale), kSelectSeconds);
}

// The return takes 0.01 seconds against 0.5 for growing, so a deselected button snaps back almost
// at once.
void LevelButtonUIHandler::SetNormalScale() { Tween::Scale(transform(), Vector3(1.f), kNormalSeconds); }

}  // namespace deadeye
