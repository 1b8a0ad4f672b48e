// One numbered mission button of the mission map. The first button (mission 0) also draws the
// whole map: one inner circle, one outer glow and one badge per mission.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Button;
class GameObject;
class Image;
class LevelsData;
class MissionSelectionUIHandler;
class Text;

class LevelButtonUIHandler : public Behaviour {
public:
    Ref<Text> levelStatus;   // "select", "locked" or "selected"
    Ref<Text> levelName;     // the number on the button, from 1
    Ref<GameObject> crossHair;  // an object with an image
    Ref<LevelsData> levelData;  // this mission's texts; the designer records' when unset
    bool locked = true;
    int levelIndex = 0;         // from 0
    std::string greenglow, greenInnercircle, blueglow, blueInnercircle;  // sprite names
    // The map, used on the first button only.
    std::vector<Ref<Image>> InnerCircle, OuterGlow;
    std::vector<Ref<GameObject>> badges;
    Ref<GameObject> levelImage, dummy, firstChild;  // no behaviour

    void OnEnable() override;
    void Start() override;

    void OnButtonClick();
    void SetScaleSelectedSelected();
    void SetNormalScale();

    static void Reflect(Reflector<LevelButtonUIHandler>& r);

private:
    // Paints the slots of `map` with this button's sprites, green for unlocked missions and
    // blue for locked ones, and hides every glow.
    void PaintMap(LevelButtonUIHandler& map, int unlocked) const;

    Ref<Button> levelButton;
    Ref<MissionSelectionUIHandler> missionUiHandler;
};

}  // namespace deadeye
