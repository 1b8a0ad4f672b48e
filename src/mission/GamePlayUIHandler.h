// The gameplay scene's screen controller: the in-play display, the result panels and the
// end-of-mission steps (completion, failure, double-reward offer, reward payment), pause and
// resume, the rewarded-video offer and the revival it pays for, the head-shot banner and the
// navigation after a mission.
#pragma once

#include <functional>
#include <string>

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
    Ref<GameObject> pauseMenu;         // the pause panel
    Ref<GameObject> objective;         // objective layer, shown at start
    Ref<GameObject> gpPanel;           // the in-play display
    Ref<GameObject> rateUS;            // the rating offer
    Ref<GameObject> rewardedVideo;     // the rewarded-video offer
    Ref<GameObject> enemypointer;
    Ref<GameObject> ZoomUpgradePanel, magazineUpgradePanel, recoilUpgradepanel, rangeUpgradePanel;
    Ref<GameObject> WeaponUpgradePanel;
    Ref<GameObject> smokebackground;   // backdrop behind the result panels
    Ref<GameObject> doublerewardpanel; // double-reward offer
    static inline bool isWeaponScreenEnabled = false;  // the menu opens the weapon screen on arrival
    Ref<Text> rewardedDetail;          // what the rewarded-video offer offers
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

    // Pause, and the rewarded-video offer that also freezes the game.
    void PauseGame();
    void ResumeGame();
    void ShowRewardedVideoPanel(const std::string& val, std::function<void()> act);
    void WatchVideo();

    // Revival after a paid-out video.
    void ShowfailrewardedVideo();
    void failrevival();

    // Ads between and beside the panels.
    void showcpAd();
    void Showrectbanner();
    void Showbanner();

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
    void ShowWeaponUpgradePanel();
    void LevelfailWeaponClick();
    void Restart();
    void GoToMainMenu();
    void QuitGame();
    void PlaySound();
    void ResumeGamePlayMusic();
    void RateUS();

    static void Reflect(Reflector<GamePlayUIHandler>& r);

private:
    Routine ShowPanelAfterAd(Ref<GameObject> panel);
    Routine ShowHeadShotBanner();
    Routine ShowCpAdNextFrame();
    void LeaveForMainMenu();
    // Silences the scope's heartbeat and ambience while the game is frozen, remembering
    // whether the heartbeat was on.
    void SilenceScope();
    // Back from a freeze: the scope's sounds when it was open, else the gameplay music.
    void RestoreScopeOrMusic();

    bool isScopeOpen = false;      // the heartbeat played when the game froze
    std::function<void()> action;  // what the offer's watch button runs
};

}  // namespace deadeye
