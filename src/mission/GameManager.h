// The mission controller of the gameplay scene: picks the mission's data for the selected
// mode and mission, switches its objects on, places the player, starts play, counts kills,
// decides success or failure and runs the end-of-mission sequence up to the reward.
#pragma once

#include <string>
#include <vector>

#include "data/GamePlayLevelsData.h"
#include "data/SingletonBase.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace deadeye {

template <class T> class Reflector;
class AudioSource;
class IndicatorManager;

class GameManager : public SingletonBase<GameManager> {
public:
    Ref<GameObject> PlayerHeli;           // hidden by the rifle at the last kill of mission 7
    Ref<AudioSource> explosionSound;      // played by the rifle and the explosives
    int barrelcount = 2;                  // barrels still to blow up in a barrel mission
    int currentRemaingEnemies = 0;        // enemies still to kill
    int killedEnmey = 0;                  // enemies killed so far
    int totalEnemies = 0;                 // enemies to kill in this mission
    bool canTakeAllHeadShots = false;     // only head shots count as kills
    bool isBarrellevellastEnemy = false;  // read by enemy health in mission 2
    std::vector<GamePlayLevelsData> gamePlayLevelData;  // by mission index
    std::vector<Ref<GameObject>> allLevelsData;         // mission roots, by mission index
    // Layout files (content paths), by mission index: a mission without a root in the scene is
    // read from its layout at set-up; the layout root's level handler carries its placement.
    std::vector<std::string> missionLayouts;
    Ref<GameObject> zombieModeLevelData;
    GamePlayLevelsData levelDatazombie;
    Ref<GameObject> specialModeLevelData;
    GamePlayLevelsData levelDataspecial;
    bool isCompleted = false;             // the mission has ended; input stops on it
    Ref<GameObject> Player;               // the player rig; its first child takes the start view
    Ref<Transform> camera;                // placed on the player at set-up
    Ref<GameObject> cutSceneCameraRig;    // its camera goes off when play starts
    Ref<IndicatorManager> indicator;      // one off-screen indicator per marked enemy
    bool gameStarted = false;             // play has started; input waits for it
    GamePlayLevelsData currentLevelData;  // the mission being played
    static inline bool IsJacketExplode = false;  // mission 6: the bomb vest has been shot
    Event<> gameStartedEvent;             // raised when play starts
    Ref<GameObject> projectileForEnemy, secondProjectileHelicopter;  // templates
    bool nextLevelUnlockFlag = false;     // enables the unlock cap
    int maximunLevelNo = 0;               // with the flag: missions from here on unlock nothing
    int levelNo = 0;                      // mission index in test mode
    static inline int levelNoToStartForTesting = 0;  // mission index of the mission to play
    int modeNoToStartForTesting = 0;      // mode used when no data manager exists
    int totalHeadShotsTaken = 0;          // head-shot kills in this mission
    Ref<Transform> playerPositionOnLevel2;  // where the player is put back at the end of mission 5
    bool istesting = false;               // test mode: play levelNo

    // The mode and mission index being played.
    int GetCurrentSelectedModeNo() const;
    int GetCurrentSelectedLevelNo() const;
    // Whether the mission list has a root and placement for this mission index (any index
    // outside modes 0 and 1, which play no list); a layout file counts once it is loaded.
    bool HasMissionData(int index) const;
    // The root object of a mission of the list, or null when it has none (yet).
    GameObject* MissionRoot(int index) const;
    // Set when the selected mission has no layout: the scene stays empty and play never starts.
    bool missionMissing() const { return missionMissing_; }
    // The index itself, or with the unlock cap set, at most maximunLevelNo: Next never leads
    // past the last mission that can be opened.
    int CapMissionIndex(int index) const;

    void Awake() override;
    void Start() override;

    void StartLevel();
    void StartMission();
    void OnEliminatenemies();
    void OnPlayerHealthDown();
    void LevelFail();
    void complete();
    void LevelComplete();
    void InvokeTimeScaleForLevel33();
    void CancelLevel33Invoke();
    void ShowOffscreenIndicators();
    void TurnOnLevel();
    void AssignPostions();
    Vector3 GetEularAnglesForTheCamera() const;
    GameObject* GetPrjectileToSpawn() const;
    GameObject* GetSecondProjectile() const;
    // Kept for the scene and the rifle's calls; they have nothing to do.
    void HideOffscreenIndication();
    void ResetAllCutSceneText();
    void ShowBanner();
    void HideBanner();
    void FogSetting(int fog);

    static void Reflect(Reflector<GameManager>& r);

private:
    // Starts the success routine once per mission: extra kill reports or a second barrel
    // completion after the count has run out must not pay the mission again.
    void StartSuccess();
    // Reads the mission's layout file into the scene, as its root and placement, when the scene
    // holds no root for it; the layout's errors are logged and leave the mission without one.
    void LoadMissionLayout(int index);
    Routine Success();
    Routine WaitForTimeScale();

    bool successStarted_ = false;
    bool missionMissing_ = false;  // the selected mission has no layout: nothing is played
};

}  // namespace deadeye
