// The gameplay scene's screen controller: the in-play display, the result panels and the
// end-of-mission steps (completion, failure, double-reward offer, reward payment), the
// head-shot banner and the navigation after a mission.
#pragma once

#include "data/SingletonBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Text;

class GamePlayUIHandler : public SingletonBase<GamePlayUIHandler> {
public:
    Ref<GameObject> level3tutorial;    // aiming hint of mission 1
    Ref<GameObject> levelComplete, levelFail;
    Ref<GameObject> objective;         // objective layer, shown at start
    Ref<GameObject> gpPanel;           // the in-play display
    Ref<GameObject> enemypointer;
    Ref<GameObject> ZoomUpgradePanel, magazineUpgradePanel, recoilUpgradepanel, rangeUpgradePanel;
    Ref<GameObject> smokebackground;   // backdrop behind the result panels
    Ref<GameObject> doublerewardpanel; // double-reward offer
    Ref<Text> cash, coin;              // the mission's reward amounts
    static inline bool isNext = false;        // the last scene change came from Next
    bool isLevelfail = false;
    bool isLevelComplete = false;
    static inline bool rewardGiven = false;   // the double reward was earned
    static inline bool revivedOnce = false;
    int TotalEnemyCount = 0, EnemyKilledCount = 0;  // kill counter of mission 9
    Ref<Text> TotalEnemyCountText, EnemyKilledCountText;
    Ref<GameObject> HeadShot;          // head-shot banner

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void ShowGameObjective();
    void StartGame();
    void HideGamePlayUI();
    void ShowHerofail();
    void ShowHero();
    void HeadShotHandler();
    void showvideopause(GameObject* panel);

    // End of a mission.
    void LevelComplete(int levelNo);
    void LevelFail();
    void Showdoublerewardpanel();
    void ShowcompleterewardedVideo();
    void doublereward();
    void ShowLevelCompelteAfterDelay();
    void CloseRewardedVideoPanel();

    // Navigation after a mission.
    void NextLevel();
    void ShowUpgradePanel(int level);
    void Restart();
    void GoToMainMenu();

    static void Reflect(Reflector<GamePlayUIHandler>& r);

private:
    Routine ShowPanelAfterAd(Ref<GameObject> panel);
    Routine ShowHeadShotBanner();
};

}  // namespace deadeye
