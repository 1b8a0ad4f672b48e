// The objective shown before play: a central panel that types the mission story and waits
// for its start button, or a left-side panel that freezes the game meanwhile; and the
// aiming hint of mission 1. The central panel's decorations change with the mission.
#pragma once

#include <string>
#include <vector>

#include "data/LevelsData.h"
#include "data/SingletonBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Text;
class AudioSource;
class Image;

class GamePlayObjectiveHandler : public SingletonBase<GamePlayObjectiveHandler> {
public:
    Ref<Text> targetDetail, objectiveDeatail, missionName;  // the central panel's texts
    Ref<AudioSource> aud;              // typing sound
    Ref<GameObject> startButton;       // shown when the central story is typed
    Ref<Image> panel, character, topbar;   // the central panel's decorations
    Ref<GameObject> leftPanelStartButton;
    // Decoration sets (sprite names), one entry per mission index modulo 4.
    std::vector<std::string> panelList, characterList, topbarList;
    Ref<GameObject> parent;            // the central panel
    Ref<GameObject> timer;             // carries the mission's countdown
    Ref<GameObject> leftSidePanel;
    Ref<Text> leftTargetDetail, leftObjectiveDeatail, leftMissionName;
    Ref<Text> targetInGamePlay;

    void Awake() override;
    void Start() override;

    void ShowObjective(bool leftSidePanelVal);
    void StartMission();
    void StartGame();
    // Started every frame while the player swipes in mission 1; only the first run acts.
    Routine HideTutorial();

    static void Reflect(Reflector<GamePlayObjectiveHandler>& r);

private:
    void SetMissionObjectiveUI();
    void ShowLeftSideData();
    Routine StartText();
    Routine TextTyping();

    Ref<LevelsData> _levelData;
    bool Tutorialhide = false;
};

}  // namespace deadeye
