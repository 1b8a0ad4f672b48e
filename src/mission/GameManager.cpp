// The mission controller: set-up, start, kill counting and the end-of-mission sequence.
#include "mission/GameManager.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "menus/SoundManager.h"
#include "mission/CutSceneManager.h"
#include "mission/GamePlayObjectiveHandler.h"
#include "mission/GamePlayUIHandler.h"
#include "mission/LevelHandlerGamePlay.h"
#include "platform/app/Screen.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/content/SceneFragment.h"
#include "platform/core/World.h"
#include "platform/kits/indicators/IndicatorManager.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/reflect/Reflector.h"
#include "services/AnalyticsLog.h"
#include "services/VaskAnalyticsManager.h"
#include "weapon/BarrelExplosionScript.h"
#include "weapon/CameraFollowBullet.h"
#include "weapon/FPSController.h"
#include "weapon/FPSInputController.h"
#include "weapon/GunHanddle.h"
#include "weapon/OffscreenIndicatorEnemies.h"
#include "weapon/SetShown.h"

namespace deadeye {

// Runs one mission from scene load to result. Awake picks the mission by mode and level, builds
// its layout if needed and places the player; Start then either begins play or leaves that to a
// later StartLevel call after the cut scene. Kills reported to OnEliminatenemies count down to a
// win or, on the vest mission, possibly a loss. A win passes through StartSuccess, a two-second
// wait and LevelComplete, and ends in WaitForTimeScale, which shows the result and may open the
// next mission. A mission without a layout stops in Awake, and Start respects that.
void GameManager::Reflect(Reflector<GameManager>& r) {
    r.base<Behaviour>();
    r.field("PlayerHeli", &GameManager::PlayerHeli).field("explosionSound", &GameManager::explosionSound);
    r.field("barrelcount", &GameManager::barrelcount).field("currentRemaingEnemies", &GameManager::currentRemaingEnemies);
    r.field("killedEnmey", &GameManager::killedEnmey).field("totalEnemies", &GameManager::totalEnemies);
    r.field("canTakeAllHeadShots", &GameManager::canTakeAllHeadShots);
    r.field("isBarrellevellastEnemy", &GameManager::isBarrellevellastEnemy);
    r.field("gamePlayLevelData", &GameManager::gamePlayLevelData).field("allLevelsData", &GameManager::allLevelsData);
    r.field("missionLayouts", &GameManager::missionLayouts);
    r.field("zombieModeLevelData", &GameManager::zombieModeLevelData).field("levelDatazombie", &GameManager::levelDatazombie);
    r.field("specialModeLevelData", &GameManager::specialModeLevelData);
    r.field("levelDataspecial", &GameManager::levelDataspecial);
    r.field("isCompleted", &GameManager::isCompleted).field("Player", &GameManager::Player);
    r.field("camera", &GameManager::camera).field("cutSceneCameraRig", &GameManager::cutSceneCameraRig);
    r.field("indicator", &GameManager::indicator);
    r.field("gameStarted", &GameManager::gameStarted);
    r.field("projectileForEnemy", &GameManager::projectileForEnemy);
    r.field("secondProjectileHelicopter", &GameManager::secondProjectileHelicopter);
    r.field("nextLevelUnlockFlag", &GameManager::nextLevelUnlockFlag).field("maximunLevelNo", &GameManager::maximunLevelNo);
    r.field("levelNo", &GameManager::levelNo).field("modeNoToStartForTesting", &GameManager::modeNoToStartForTesting);
    r.field("playerPositionOnLevel2", &GameManager::playerPositionOnLevel2).field("istesting", &GameManager::istesting);
    r.method("StartLevel", &GameManager::StartLevel).method("OnEliminatenemies", &GameManager::OnEliminatenemies);
    r.method("OnPlayerHealthDown", &GameManager::OnPlayerHealthDown).method("LevelFail", &GameManager::LevelFail);
    r.method("complete", &GameManager::complete).method("LevelComplete", &GameManager::LevelComplete);
    r.method("CancelLevel33Invoke", &GameManager::CancelLevel33Invoke);
    r.method("ShowOffscreenIndicators", &GameManager::ShowOffscreenIndicators);
    r.method("ResetAllCutSceneText", &GameManager::ResetAllCutSceneText);
    r.method("ShowBanner", &GameManager::ShowBanner).method("HideBanner", &GameManager::HideBanner);
    r.method("HideOffscreenIndication", &GameManager::HideOffscreenIndication);
}
DEADEYE_REGISTER(GameManager)

namespace {

// Mission indices with rules of their own.
constexpr int kLevelResettingPlayer = 5;
// Indices count from zero, so this is the mission reported as number 7.
constexpr int kBombVestLevel = 6;
constexpr int kLevelFrozenAfterCutScene = 32;

// Near zero but not zero: at this rate one second of game time takes 5000 real seconds.
constexpr float kFrozenTimeScale = 0.0002f;
constexpr float kPhysicsStep = 0.02f;

// Takes a pointer to member so that the clip is read only after the sound manager is known to
// exist.
void PlayMusic(Ref<AudioClip> SoundManager::*clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic((sound->*clip).get());
}

// Builds event names: "L_", 7 and "_FL" give "L_7_FL".
std::string Numbered(const std::string& prefix, int number, const std::string& suffix) {
    return prefix + std::to_string(number) + suffix;
}

}  // namespace

// The data manager's choice wins; the testing field counts only when no data manager exists.
int GameManager::GetCurrentSelectedModeNo() const {
    DataManager* data = DataManager::Instance();
    return data ? data->selectedMode : modeNoToStartForTesting;
}

int GameManager::GetCurrentSelectedLevelNo() const { return istesting ? levelNo : levelNoToStartForTesting; }

// Modes 0 and 1 need both a data entry and a root object at the index. The other modes have one
// fixed layout each, so the index is not checked for them.
bool GameManager::HasMissionData(int index) const {
    const int mode = GetCurrentSelectedModeNo();
    if (mode != 0 && mode != 1) return true;
    return index >= 0 && index < static_cast<int>(gamePlayLevelData.size()) && MissionRoot(index) != nullptr;
}

// Null covers both an index out of range and an empty slot, which LoadMissionLayout can leave when
// it grows the list.
GameObject* GameManager::MissionRoot(int index) const {
    if (index < 0 || index >= static_cast<int>(allLevelsData.size())) return nullptr;
    return allLevelsData[static_cast<std::size_t>(index)].get();
}

// With the flag set and a maximum of 9, index 12 becomes 9 and index 4 stays 4; with the flag
// clear, both pass unchanged.
int GameManager::CapMissionIndex(int index) const {
    return nextLevelUnlockFlag ? std::min(index, maximunLevelNo) : index;
}

void GameManager::Awake() {
    totalHeadShotsTaken = 0;
    gameStarted = false;
    // Time settings are global and outlive the scene, so a freeze left by an earlier mission must
    // be undone here.
    Time::timeScale = 1;
    Time::fixedDeltaTime = kPhysicsStep;
    if (istesting && levelNo != 0) PlayerPrefs::SetInt("isTutorial", 1);

    const int mode = GetCurrentSelectedModeNo();
    const int level = GetCurrentSelectedLevelNo();
    // Has to run before the check below, since it may supply the root and the data entry that the
    // check looks for.
    if (mode == 0 || mode == 1) LoadMissionLayout(level);
    if (!HasMissionData(level)) {
        // An empty scene has nothing to place, count or win: the mission is not played.
        missionMissing_ = true;
        // Layout files, or roots with their placement in the scene, whichever lays out more.
        const std::size_t laidOut =
            std::max(missionLayouts.size(), std::min(gamePlayLevelData.size(), allLevelsData.size()));
        // The count is turned into a last index: 12 laid-out missions are reported as 0 to 11.
        Log::Line("GameManager: mission ", level, " has no layout; only missions 0 to ",
                  static_cast<int>(laidOut) - 1, " can be played");
        // The early return leaves the player unplaced and the mission data unassigned; the flag
        // makes Start return as well.
        return;
    }
    // HasMissionData has already bounded the level for these two modes, so it can index the list
    // directly.
    if (mode == 0 || mode == 1) {
        currentLevelData = gamePlayLevelData[level];
    } else if (mode == 2) {
        currentLevelData = levelDatazombie;
    } else {
        currentLevelData = levelDataspecial;
    }
    TurnOnLevel();
    AssignPostions();
    // Follows AssignPostions because it copies the position the player has just been given.
    if (camera && Player) camera->set_position(Player->transform()->position());
    if (SoundManager* sound = SoundManager::Instance())
        if (sound->gamePlayAudioSource) sound->gamePlayAudioSource->Stop();
}

// Fills the same two lists that the scene can fill by hand, so later code need not know where a
// mission came from.
void GameManager::LoadMissionLayout(int index) {
    if (index < 0 || index >= static_cast<int>(missionLayouts.size()) || missionLayouts[index].empty()) return;
    // A root already placed in the scene takes precedence over the layout file.
    if (MissionRoot(index)) return;
    World& world = gameObject()->world();
    // The layout's paths may name the scene's objects; templates are not part of the scene.
    std::vector<GameObject*> scene;
    for (GameObject* root : world.RootObjects())
        if (!root->isTemplate()) scene.push_back(root);
    std::vector<std::string> errors;
    GameObject* root = SceneFragment::Build(world, missionLayouts[index], scene, errors);
    // Errors are logged even when a root was built; only a null root abandons the load.
    for (const std::string& error : errors) Log::Write(error);
    if (root == nullptr) return;
    world.Commit(root);
    // The lists only grow, so entries set in the scene survive. Index 4 needs a size of 5, and
    // slots added before it stay empty.
    const auto size = static_cast<std::size_t>(index) + 1;
    if (allLevelsData.size() < size) allLevelsData.resize(size);
    if (gamePlayLevelData.size() < size) gamePlayLevelData.resize(size);
    allLevelsData[index] = root;
    // A root without the handler still counts as mission data, but its entry keeps the values it
    // had.
    if (auto* handler = root->GetComponent<LevelHandlerGamePlay>()) gamePlayLevelData[index] = handler->levelData;
}

// Shows the chosen root and hides nothing, so the other missions' roots must already be hidden in
// the scene. Any mode other than 0, 1 and 2 takes the special layout.
void GameManager::TurnOnLevel() {
    const int mode = GetCurrentSelectedModeNo();
    const int level = GetCurrentSelectedLevelNo();
    GameObject* root = nullptr;
    if (mode == 0 || mode == 1) {
        root = MissionRoot(level);
    } else if (mode == 2) {
        root = zombieModeLevelData.get();
    } else {
        root = specialModeLevelData.get();
    }
    SetShown(root, true);
}

// Each part is optional: a missing start point, camera point or view controller leaves that part
// of the player as the scene set it.
void GameManager::AssignPostions() {
    if (!Player) return;
    Transform* player = Player->transform();
    if (currentLevelData.playerStartPostion)
        player->SetPositionAndRotation(currentLevelData.playerStartPostion->position(),
                                       currentLevelData.playerStartPostion->rotation());
    // The angles are local to the player's first child, so they add to the body rotation set just
    // above. The child count is tested because the child is fetched by index.
    if (currentLevelData.cameraSpawnPostion && player->childCount() > 0)
        player->GetChild(0)->set_localEulerAngles(currentLevelData.cameraSpawnPostion->localEulerAngles());
    // The look limits belong to the mission, so they are replaced along with the placement.
    if (auto* view = Player->GetComponent<FPSController>()) {
        view->minimumX = currentLevelData.minX;
        view->maximumX = currentLevelData.maxX;
        view->minimumY = currentLevelData.minY;
        view->maximumY = currentLevelData.maxY;
    }
}

void GameManager::Start() {
    if (missionMissing_) return;
    const int level = GetCurrentSelectedLevelNo();
    DataManager* data = DataManager::Instance();
    // Keeps the stored selection in step with the mission under test, because the unlock check
    // after a win reads the stored one.
    if (istesting && data) data->currentLevelSelected = levelNo;
    // The flag is static and would carry over from an earlier mission; left true, it would stop
    // the last kill from starting the win sequence.
    BarrelExplosionScript::successCalled = false;
    // The vest's state belongs to this attempt, not to an earlier one of the run.
    IsJacketExplode = false;
    Screen::SetResolution(1280, 720, true);

    // With an opening cut scene StartLevel is not called here, so gameStarted stays false and the
    // enemy counts stay unset until something else calls it.
    if (currentLevelData.hasCutSceneOnStart) {
        if (CutSceneManager* cutScenes = CutSceneManager::Instance()) cutScenes->PlayCutSceneForLevel(0);
        // The freeze is queued under a name, which CancelLevel33Invoke uses to call it off within
        // the five seconds.
        if (level == kLevelFrozenAfterCutScene)
            Invoke("InvokeTimeScaleForLevel33", 5, [this] { InvokeTimeScaleForLevel33(); });
    } else {
        StartLevel();
    }
    // Event numbers count from one: index 0 is sent as "Level_1_Started".
    AnalyticsLog::Instance()->LogEvent(Numbered("Level_", level + 1, "_Started"));

    // Awake stopped the music, and each branch here starts a track: the briefing music with an
    // objective, the gameplay music without.
    if (currentLevelData.canShowObjective) {
        PlayMusic(&SoundManager::MissionBgs);
        if (GamePlayObjectiveHandler* objective = GamePlayObjectiveHandler::Instance()) {
            objective->ShowObjective(currentLevelData.leftSidePanel);
            if (currentLevelData.canHaveSecondaryCamera)
                if (CutSceneManager* cutScenes = CutSceneManager::Instance()) cutScenes->PlayCutSceneForLevel(0);
        }
    } else {
        PlayMusic(&SoundManager::gamePlaySoundClip);
    }

    VaskAnalyticsManager::reportGeneralEvent("GP_LD");
    // The events below need the stored selection or mode, so without a data manager only the
    // general ones above are sent.
    if (!data) return;
    const int mode = GetCurrentSelectedModeNo();
    if (mode == 0 || mode == 1) VaskAnalyticsManager::reportGeneralEvent(Numbered("L_", data->currentLevelSelected + 1, "_ST"));
    else if (mode == 2) VaskAnalyticsManager::reportGeneralEvent("ZM_L__ST");
    else if (mode == 3) VaskAnalyticsManager::reportGeneralEvent("SP_L__ST");
}

// Cut-scene cameras go off first and the enemy counts are set before gameStartedEvent fires, so
// its listeners find a mission ready to play.
void GameManager::StartLevel() {
    if (CutSceneManager* cutScenes = CutSceneManager::Instance()) cutScenes->StopAllCutScenes();
    StartMission();
    if (GunHanddle* holder = Player ? Player->GetComponent<GunHanddle>() : nullptr) {
        DataManager* data = DataManager::Instance();
        // Mode 1 starts with the rifle call; every other mode uses the gun call.
        if ((data ? data->selectedMode : GetCurrentSelectedModeNo()) == 1) holder->SwithRifelOnLevelStart();
        else holder->SwithGunOnLevelStart();
    }
    if (cutSceneCameraRig)
        if (auto* rigCamera = cutSceneCameraRig->GetComponentInChildren<Camera>(true)) rigCamera->set_enabled(false);
    // Must come after the mission root is shown if its enemies are to be found in the scene.
    ShowOffscreenIndicators();
    // Set before the event so that a listener reading the flag sees a started mission.
    gameStarted = true;
    gameStartedEvent.Invoke();
    if (GamePlayUIHandler* hud = GamePlayUIHandler::Instance()) hud->StartGame();
}

// Both counts begin equal; only currentRemaingEnemies goes down, so totalEnemies keeps the
// mission's target.
void GameManager::StartMission() {
    currentRemaingEnemies = totalEnemies = currentLevelData.totalEnemiesToDestroy;
    canTakeAllHeadShots = currentLevelData.takeAllHeadShots;
}

// To be called once per kill. With three enemies the remaining count goes 2, 1, 0 and the third
// call ends the mission; testing for zero or less also covers extra kills.
void GameManager::OnEliminatenemies() {
    currentRemaingEnemies -= 1;
    killedEnmey += 1;
    if (GetCurrentSelectedLevelNo() == kBombVestLevel && currentRemaingEnemies <= 0 && !IsJacketExplode) {
        // The vest had to go off with its wearer; killing him any other way loses.
        GamePlayUIHandler* hud = GamePlayUIHandler::Instance();
        // A failure already shown is not repeated when a further enemy dies.
        if (hud && hud->isLevelfail) return;
        if (hud) {
            hud->isLevelfail = true;
            SetShown(hud->gpPanel, false);
        }
        OnPlayerHealthDown();
        return;
    }
    // The win is not started from here if the barrel script's flag says it has been called
    // already.
    if (currentRemaingEnemies <= 0 && !BarrelExplosionScript::successCalled) StartSuccess();
}

// Marks the HUD as failed and hides its play panel before LevelFail asks it to show the failure.
void GameManager::OnPlayerHealthDown() {
    if (GamePlayUIHandler* hud = GamePlayUIHandler::Instance()) {
        hud->isLevelfail = true;
        SetShown(hud->gpPanel, false);
    }
    LevelFail();
}

// Every failure sends "FL". Modes 0 and 1 add a numbered event, such as "L_7_FL" for index 6, and
// mode 2 adds its own; other modes add none.
void GameManager::LevelFail() {
    isCompleted = true;
    if (auto* input = Player ? Player->GetComponent<FPSInputController>() : nullptr) input->HideAim();
    if (GamePlayUIHandler* hud = GamePlayUIHandler::Instance()) hud->LevelFail();
    VaskAnalyticsManager::reportGeneralEvent("FL");
    const int mode = GetCurrentSelectedModeNo();
    if (mode == 0 || mode == 1) VaskAnalyticsManager::reportGeneralEvent(Numbered("L_", GetCurrentSelectedLevelNo() + 1, "_FL"));
    else if (mode == 2) VaskAnalyticsManager::reportGeneralEvent("ZM_L__FL");
}

void GameManager::complete() { StartSuccess(); }

// Both complete and the last kill arrive here. The latch is never cleared in this code, so the
// sequence starts once for this object.
void GameManager::StartSuccess() {
    if (successStarted_) return;
    successStarted_ = true;
    StartRoutine(Success());
}

Routine GameManager::Success() {
    if (SoundManager* sound = SoundManager::Instance()) {
        // Other code changes the music volume, so it is restored before the closing track plays.
        if (sound->gamePlayAudioSource) sound->gamePlayAudioSource->volume = 1;
        sound->PlayMusic(sound->LastBulletBgs.get());
    }
    // Real time: the bullet camera's slow motion does not stretch the wait.
    co_await WaitForSecondsRealtime{2};
    LevelComplete();
}

// Clears the HUD's failure mark, takes aim and gun away, and leaves the result screen to the
// routine started below.
void GameManager::LevelComplete() {
    if (GamePlayUIHandler* hud = GamePlayUIHandler::Instance()) hud->isLevelfail = false;
    isCompleted = true;
    if (auto* input = Player ? Player->GetComponent<FPSInputController>() : nullptr) input->HideAim();
    if (auto* holder = Player ? Player->GetComponent<GunHanddle>() : nullptr) holder->HideGun();

    const int level = GetCurrentSelectedLevelNo();
    if (level == kLevelResettingPlayer) {
        CameraFollowBullet* bulletCamera = CameraFollowBullet::Find();
        Camera* bulletView = bulletCamera ? bulletCamera->GetComponent<Camera>() : nullptr;
        const bool bulletCameraActive = bulletView && bulletView->enabled();
        FPSController* view = Player ? Player->GetComponent<FPSController>() : nullptr;
        // While the bullet camera is showing the shot, the player's view is neither reset nor
        // moved.
        if (!bulletCameraActive && view) {
            view->ReserCamera();
            if (playerPositionOnLevel2)
                view->transform()->SetPositionAndRotation(playerPositionOnLevel2->position(),
                                                          playerPositionOnLevel2->rotation());
        }
    }
    // The HUD result and the unlock happen in this routine, so code after this line must not rely
    // on either being done.
    StartRoutine(WaitForTimeScale());

    VaskAnalyticsManager::reportGeneralEvent("LC");
    const int mode = GetCurrentSelectedModeNo();
    if (mode == 0 || mode == 1) VaskAnalyticsManager::reportGeneralEvent(Numbered("L_", level + 1, "_ED"));
    else if (mode == 2) VaskAnalyticsManager::reportGeneralEvent("ZM_L__ED");
    else if (mode == 3) VaskAnalyticsManager::reportGeneralEvent("SP_L__ED");
    VaskAnalyticsManager::reportLevelComplete(level, 0);
    // Finishing the zombie mode is what opens the special mode; no mission number is involved.
    if (mode == 2)
        if (DataManager* data = DataManager::Instance()) data->UnlockSpecialMode();
}

Routine GameManager::WaitForTimeScale() {
    co_await WaitUntil{[] { return Time::time != 1.0; }};
    // The result is shown before the data manager is looked up, so it appears even when no
    // progress can be saved.
    if (GamePlayUIHandler* hud = GamePlayUIHandler::Instance()) hud->LevelComplete(GetCurrentSelectedLevelNo());
    DataManager* data = DataManager::Instance();
    if (!data) co_return;
    // With a maximum of 9, winning mission 9 opens nothing. Below the cap, winning index 4 with 5
    // missions unlocked opens the sixth, while replaying index 3 fails the test 5 == 4 and opens
    // nothing.
    if (nextLevelUnlockFlag && data->currentLevelSelected >= maximunLevelNo) co_return;
    // Only the furthest unlocked mission opens the next one.
    if (data->GetTotalLevelsUnlocked() == data->currentLevelSelected + 1) data->NextLevelUnlock();
}

void GameManager::InvokeTimeScaleForLevel33() { Time::timeScale = kFrozenTimeScale; }

// The string must match the name given to Invoke in Start, or the freeze still happens.
void GameManager::CancelLevel33Invoke() { CancelInvoke("InvokeTimeScaleForLevel33"); }

// Can be called repeatedly: an enemy that already has an indicator is skipped, so none is marked
// twice.
void GameManager::ShowOffscreenIndicators() {
    if (!indicator) return;
    for (OffscreenIndicatorEnemies* marked : FindObjectsOfType<OffscreenIndicatorEnemies>())
        if (!indicator->HasIndicator(marked->transform())) indicator->AddIndicator(marked->transform(), 0);
}

// Gives the angles that AssignPostions applied to the player's first child, or zero angles if the
// mission names no camera point.
Vector3 GameManager::GetEularAnglesForTheCamera() const {
    return currentLevelData.cameraSpawnPostion ? currentLevelData.cameraSpawnPostion->localEulerAngles() : Vector3{0.f};
}

// Both getters return null when the scene leaves the field empty, so the caller has to test the
// result.
GameObject* GameManager::GetPrjectileToSpawn() const { return projectileForEnemy.get(); }
GameObject* GameManager::GetSecondProjectile() const { return secondProjectileHelicopter.get(); }
void GameManager::HideOffscreenIndication() {}
void GameManager::ResetAllCutSceneText() {}
void GameManager::ShowBanner() {}
void GameManager::HideBanner() {}
void GameManager::FogSetting(int) {}

}  // namespace deadeye
