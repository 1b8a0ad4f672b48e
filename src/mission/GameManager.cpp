// The mission controller: set-up, start, kill counting and the end-of-mission sequence.
#include "mission/GameManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

void GameManager::Reflect(Reflector<GameManager>& r) {
    r.base<Behaviour>();
    r.field("PlayerHeli", &GameManager::PlayerHeli).field("explosionSound", &GameManager::explosionSound);
    r.field("barrelcount", &GameManager::barrelcount).field("currentRemaingEnemies", &GameManager::currentRemaingEnemies);
    r.field("killedEnmey", &GameManager::killedEnmey).field("totalEnemies", &GameManager::totalEnemies);
    r.field("canTakeAllHeadShots", &GameManager::canTakeAllHeadShots);
    r.field("isBarrellevellastEnemy", &GameManager::isBarrellevellastEnemy);
    r.field("gamePlayLevelData", &GameManager::gamePlayLevelData).field("allLevelsData", &GameManager::allLevelsData);
    r.field("zombieModeLevelData", &GameManager::zombieModeLevelData).field("levelDatazombie", &GameManager::levelDatazombie);
    r.field("specialModeLevelData", &GameManager::specialModeLevelData);
    r.field("levelDataspecial", &GameManager::levelDataspecial);
    r.field("isCompleted", &GameManager::isCompleted).field("Player", &GameManager::Player);
    r.field("camera", &GameManager::camera).field("cutSceneCameraRig", &GameManager::cutSceneCameraRig);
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
}
DEADEYE_REGISTER(GameManager)

int GameManager::GetCurrentSelectedModeNo() const { return 0; }
int GameManager::GetCurrentSelectedLevelNo() const { return 0; }
void GameManager::Awake() {}
void GameManager::Start() {}
void GameManager::StartLevel() {}
void GameManager::StartMission() {}
void GameManager::OnEliminatenemies() {}
void GameManager::OnPlayerHealthDown() {}
void GameManager::LevelFail() {}
void GameManager::complete() {}
void GameManager::LevelComplete() {}
void GameManager::InvokeTimeScaleForLevel33() {}
void GameManager::CancelLevel33Invoke() {}
void GameManager::ShowOffscreenIndicators() {}
void GameManager::TurnOnLevel() {}
void GameManager::AssignPostions() {}
Vector3 GameManager::GetEularAnglesForTheCamera() const { return Vector3{0.f}; }
GameObject* GameManager::GetPrjectileToSpawn() const { return projectileForEnemy.get(); }
GameObject* GameManager::GetSecondProjectile() const { return secondProjectileHelicopter.get(); }
void GameManager::HideOffscreenIndication() {}
void GameManager::ResetAllCutSceneText() {}
void GameManager::ShowBanner() {}
void GameManager::HideBanner() {}
void GameManager::FogSetting(int) {}
Routine GameManager::Success() { co_return; }
Routine GameManager::WaitForTimeScale() { co_return; }

}  // namespace deadeye
