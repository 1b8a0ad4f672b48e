// The mission list: the campaign missions as a scrolled map of numbered buttons with their
// locks, the selected mission's texts, the selected rifle's name, and the chosen mission
// recorded for the gameplay scene. A locked mission can be selected to read its texts, but
// the Play button is then hidden.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class GameObject;
class Image;
class LevelButtonUIHandler;
class LevelsData;
class RectTransform;
class Text;

class MissionSelectionUIHandler : public Behaviour {
public:
    static constexpr float kButtonSpacing = 300.f;  // scrolled content per mission
    static constexpr float kFillPerMission = 0.2f;

    static inline Ref<MissionSelectionUIHandler> ins;  // the live mission list

    Ref<Text> levelName, levelHeading, levelDescription, targetDescription, selectedGunName;
    int currentSeletedLevel = 0;
    std::vector<Ref<LevelButtonUIHandler>> buttonUIHanadler;  // element i is mission i
    Ref<RectTransform> rect;  // the scrolled content
    Ref<Image> fillbg;
    Ref<GameObject> playButton;
    Ref<GameObject> gunImage, totalUnlocked, totalLevel;  // no behaviour

    void Awake() override;
    void OnEnable() override;

    void SetLevelUI();
    void SetCurrentLevel(int index);
    void ResetAllButtonToLocked();
    void ShowSelectedGunIconAndName();
    void ShowLockedLevelData(int index);

    // The mission's texts: its button's record, else the designer records' entry.
    LevelsData* MissionData(int index) const;

    static void Reflect(Reflector<MissionSelectionUIHandler>& r);

private:
    void Select(int index);
};

}  // namespace deadeye
